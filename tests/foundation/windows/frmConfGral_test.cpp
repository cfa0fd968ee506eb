/*
 * Exercises the general settings window against real files in a temporary data folder:
 * Conf_Gral.ini, IniCierres.ini, Conf_Red.ini and the bank names in Ventas.mdb. A test prepares
 * those files first, since the window reads them on opening, then works the controls by name,
 * accepts or leaves, and compares the files or asks the ConfGral functions. Failed saves are
 * checked through scripted messages and must leave the window open.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/ConfGral.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/windows/frmConfGral.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

// Fills the Bancos table that gives the window its bank boxes. A null QVariant is stored as a NULL
// name. A failed ASSERT leaves just this helper, so the calling test would run on and fail later
// on the missing boxes.
void createBanks(const TempDataFolder& folder, const QVariantList& names)
{
    auto db = platform::Database::create(folder.file("Ventas.mdb"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("CREATE TABLE Bancos (Nombre VARCHAR(50))"));
    for (const QVariant& name : names)
        ASSERT_TRUE(db->execute("INSERT INTO Bancos (Nombre) VALUES (?)", {name}));
}

class ConfGralWindow : public ::testing::Test {
protected:
    // The fixture holds one pointer, so a test that opens again must first have seen the earlier
    // window closed or have deleted it. Otherwise TearDown would miss that one.
    void open()
    {
        window = new frmConfGral;
        window->show();
    }
    void TearDown() override
    {
        if (window)
            delete window.data();
        flushDeletes();
    }
    template <class T>
    T* get(const QString& name)
    {
        return control<T>(window, name);
    }
    // Runs the deferred deletes before looking, as the pointer turns null when the window is
    // destroyed and not when it is closed.
    bool closed()
    {
        flushDeletes();
        return window.isNull();
    }
    void accept() { get<QPushButton>("Command1")->click(); }

    TempDataFolder folder;
    QPointer<frmConfGral> window;
};

} // namespace

TEST_F(ConfGralWindow, FirstOpeningShowsTheDefaultsAndWritesThemOnAccept)
{
    // The middle bank has a NULL name and takes no number: "Banco & Co" is the third row but
    // becomes chBanco(2), and chBanco(3) does not exist.
    createBanks(folder, {"Caja", QVariant(), "Banco & Co"});
    open();
    EXPECT_EQ(window->windowTitle(), "Configuraciones Generales");
    EXPECT_EQ(get<QComboBox>("Combo1")->currentText(), "Autonumérico");
    EXPECT_EQ(get<QLineEdit>("Text1")->text(), "5");
    EXPECT_EQ(get<QLineEdit>("Text2")->text(), "3");
    EXPECT_EQ(get<QLineEdit>("Text3")->text(), "3");
    EXPECT_EQ(get<QLineEdit>("txtResenaDto")->text(), "Descuento");
    for (const char* box : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8"})
        EXPECT_FALSE(get<QCheckBox>(box)->isChecked()) << box;
    // Combo2 and Text3 depend on tick boxes that start cleared, so they begin disabled.
    EXPECT_FALSE(get<QComboBox>("Combo2")->isEnabled());
    EXPECT_FALSE(get<QLineEdit>("Text3")->isEnabled());
    EXPECT_EQ(get<QLabel>("Label2")->text(), ConfGral::Ruta_Servidor());

    // No "IniCierres.ini": every bank and both options ticked; a bank without name is left out.
    EXPECT_EQ(get<QCheckBox>("chBanco(1)")->text(), "Caja");
    // Qt takes a single ampersand in a caption as a shortcut mark, so it is doubled for display.
    // The name saved below keeps one.
    EXPECT_EQ(get<QCheckBox>("chBanco(2)")->text(), "Banco && Co");
    EXPECT_EQ(window->findChild<QCheckBox*>("chBanco(3)"), nullptr);
    // Box 0 exists but stays hidden; the banks are numbered from 1.
    EXPECT_TRUE(get<QCheckBox>("chBanco(0)")->isHidden());
    EXPECT_GT(get<QCheckBox>("chBanco(2)")->y(), get<QCheckBox>("chBanco(1)")->y());
    for (const char* box : {"chBanco(1)", "chBanco(2)", "chCobroTotal", "chArtsAlb"})
        EXPECT_TRUE(get<QCheckBox>(box)->isChecked()) << box;

    accept();
    EXPECT_TRUE(closed());
    EXPECT_EQ(readFile(folder.file("Conf_Gral.ini")), readFile(testData("Conf_Gral_defecto.ini")));
    // Each flag takes two lines, the name and then the number with a space on either side. Banks
    // come first in table order, followed by the two options.
    EXPECT_EQ(readFile(folder.file("IniCierres.ini")),
              QByteArray("Caja\r\n 1 \r\nBanco & Co\r\n 1 \r\nCobro total\r\n 1 \r\nCierre albaranes\r\n 1 \r\n"));
    EXPECT_EQ(readFile(folder.file("Conf_Red.ini")), platform::toCp1252(ConfGral::Ruta_Servidor() + "\r\n"));
}

TEST_F(ConfGralWindow, AcceptingUntouchedWritesTheSameFile)
{
    copyTestData(folder, "Conf_Gral_comas.ini", "Conf_Gral.ini");
    open();
    EXPECT_EQ(get<QLineEdit>("txtResenaDto")->text(), "Dto., \"neto\"");
    EXPECT_EQ(get<QLineEdit>("Text2")->text(), "6") << "the last entry of an item is shown";
    EXPECT_EQ(get<QComboBox>("Combo3")->currentText(), "Libre");
    accept();
    // The comparison is byte for byte, so opening and accepting may not reorder, requote or drop
    // entries, including those of an item that appears more than once.
    EXPECT_EQ(readFile(folder.file("Conf_Gral.ini")), readFile(testData("Conf_Gral_comas.ini")));
}

TEST_F(ConfGralWindow, SupplierCodesTickedAndFreeFormat)
{
    open();
    get<QCheckBox>("Check5")->click();
    EXPECT_TRUE(get<QComboBox>("Combo3")->isEnabled());
    EXPECT_TRUE(get<QLabel>("Label11")->isEnabled());
    get<QComboBox>("Combo3")->setCurrentText("Libre");
    key(get<QLineEdit>("Text3"), Qt::Key_F6);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(ConfGral::Usa_Codigo_Proveedor());
    // The choice "Libre" is stored under its caption, as the list below shows, but callers asking
    // for the format receive an empty string.
    EXPECT_EQ(ConfGral::Tipo_Codigo_Proveedor(), "");
    const auto& list = ConfGral::Elementos_Conf_Gral();
    // Busca_Elemento gives a position counted from 1, hence the subtraction before indexing. Item
    // 3,2 holds the tick and item 3,3 the chosen format.
    EXPECT_EQ(list[size_t(ConfGral::Busca_Elemento(3, 2) - 1)].Valor, "1");
    EXPECT_EQ(list[size_t(ConfGral::Busca_Elemento(3, 3) - 1)].Valor, "Libre");
}

TEST_F(ConfGralWindow, FreeArticleCodesHideTheDigitsOnlyWhenReopened)
{
    open();
    get<QComboBox>("Combo1")->setCurrentText("Libre");
    // Choosing "Libre" changes nothing on screen at once. The digits box is hidden on opening,
    // from the saved setting, so the test has to accept and open again.
    EXPECT_FALSE(get<QLineEdit>("Text1")->isHidden());
    accept();
    ASSERT_TRUE(closed());
    EXPECT_EQ(ConfGral::Formato_Codigo_Articulos(), "");
    open();
    for (const char* control : {"Label4", "Text1", "Label5"})
        EXPECT_TRUE(get<QWidget>(control)->isHidden()) << control;
}

TEST_F(ConfGralWindow, UntickingCustomerCodesDisablesThemAtOnce)
{
    // This single entry is enough to tick Check4. It is written to the file before opening because
    // the window starts from the saved settings.
    ConfGral::Elementos_Conf_Gral() = {{2, 2, "1"}};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    open();
    EXPECT_TRUE(get<QCheckBox>("Check4")->isChecked());
    EXPECT_TRUE(get<QComboBox>("Combo2")->isEnabled());
    get<QCheckBox>("Check4")->click();
    for (const char* control : {"Label7", "Label6", "Label1", "Combo2", "Text2"})
        EXPECT_FALSE(get<QWidget>(control)->isEnabled()) << control;
}

TEST_F(ConfGralWindow, EscClosesWithoutWriting)
{
    createBanks(folder, {"Caja"});
    open();
    // Both a field and a bank flag are changed, so there is something unsaved in two of the files
    // when Esc is pressed.
    get<QLineEdit>("txtResenaDto")->setText("Otra");
    get<QCheckBox>("chBanco(1)")->click();
    key(get<QLineEdit>("txtResenaDto"), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    // None of the three files existed before, so finding one would mean that Esc had saved it.
    for (const char* file : {"Conf_Gral.ini", "IniCierres.ini", "Conf_Red.ini"})
        EXPECT_FALSE(QFile::exists(folder.file(file))) << file;
}

TEST_F(ConfGralWindow, ExitButtonClosesWithoutWriting)
{
    open();
    get<QPushButton>("Command2")->click();
    EXPECT_TRUE(closed());
    EXPECT_FALSE(QFile::exists(folder.file("Conf_Gral.ini")));
}

TEST_F(ConfGralWindow, EnterAcceptsFromAnyFieldAndKeepsWhatWasTyped)
{
    const QString caption = "Dto., \"neto\" 'x'";
    open();
    get<QLineEdit>("Text1")->setText("7,5");
    get<QLineEdit>("txtResenaDto")->setText(caption);
    key(get<QLineEdit>("Text1"), Qt::Key_Return);
    ASSERT_TRUE(closed());
    // The comma is the decimal sign, and 7,5 yields a format of eight zeros. The box itself keeps
    // "7,5", as the second opening shows.
    EXPECT_EQ(ConfGral::Formato_Codigo_Articulos(), "00000000") << "7,5 is seven and a half";
    EXPECT_EQ(ConfGral::Devuelve_Resena_Descuento(), caption);
    // The customer digits were not touched, so the default of 3 gives three zeros.
    EXPECT_EQ(ConfGral::Tipo_Codigo_Cliente(), "000");

    open();
    EXPECT_EQ(get<QLineEdit>("Text1")->text(), "7,5");
    EXPECT_EQ(get<QLineEdit>("txtResenaDto")->text(), caption);
}

TEST_F(ConfGralWindow, TabsBringTheirPanelIntoView)
{
    open();
    EXPECT_EQ(window->Pestana_Actual(), 1);
    // Number 4 has no tab button, although the loop below finds a Panel(4) like the others.
    EXPECT_EQ(window->findChild<QPushButton*>("Pestana(4)"), nullptr);
    get<QPushButton>("Pestana(5)")->click();
    EXPECT_EQ(window->Pestana_Actual(), 5);
    for (int tab = 1; tab <= 6; ++tab) {
        auto* panel = get<QWidget>(QString("Panel(%1)").arg(tab));
        // Panels out of view are moved down and not hidden: the current one sits at y 0 and the
        // others at 666, the integer result of 10000 / 15. That is why isHidden() is false for all
        // six.
        EXPECT_EQ(panel->y(), tab == 5 ? 0 : 10000 / 15) << tab;
        EXPECT_FALSE(panel->isHidden()) << tab;
    }
    EXPECT_EQ(get<QPushButton>("Pestana(5)")->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(get<QPushButton>("Pestana(1)")->palette().color(QPalette::Button), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(get<QPushButton>("Pestana(1)")->palette().color(QPalette::ButtonText), QColor(Qt::white));
}

TEST_F(ConfGralWindow, BankFlagsAreSavedByName)
{
    createBanks(folder, {"Caja", "Banco & Co"});
    copyTestData(folder, "IniCierres_bancos.ini", "IniCierres.ini");
    open();
    EXPECT_TRUE(get<QCheckBox>("chBanco(1)")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("chBanco(2)")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chCobroTotal")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("chArtsAlb")->isChecked());
    // The two clicks swap the flags read from the file, so Caja ends at 0 and Banco & Co at 1.
    get<QCheckBox>("chBanco(1)")->click();
    get<QCheckBox>("chBanco(2)")->click();
    accept();
    // Asked in capitals although the bank is saved as "Caja"; the cleared flag must be found all
    // the same.
    EXPECT_FALSE(ConfGral::Inicializa_Cierre("CAJA"));
    EXPECT_TRUE(ConfGral::Inicializa_Cierre("Banco & Co"));
}

TEST_F(ConfGralWindow, WithoutTheBankListTheBanksKeepTheirFlags)
{
    copyTestData(folder, "IniCierres_bancos.ini", "IniCierres.ini");
    open();   // no "Ventas.mdb"
    EXPECT_EQ(window->findChild<QCheckBox*>("chBanco(1)"), nullptr);
    EXPECT_TRUE(get<QCheckBox>("chCobroTotal")->isChecked());
    get<QCheckBox>("chCobroTotal")->click();
    accept();
    // Without the database there are no bank boxes, yet the bank lines from the old file are
    // written back unchanged. Only "Cobro total" moves, from 1 to 0.
    EXPECT_EQ(readFile(folder.file("IniCierres.ini")),
              QByteArray("Caja\r\n 1 \r\nBanco & Co\r\n 0 \r\nCobro total\r\n 0 \r\nCierre albaranes\r\n 0 \r\n"));
}

// A settings file that cannot be written is told, and the window stays open with what was typed.
TEST_F(ConfGralWindow, UnwritableSettingsKeepTheWindowOpen)
{
    for (const QString file : {"Conf_Gral.ini", "IniCierres.ini", "Conf_Red.ini"}) {
        SCOPED_TRACE(file.toStdString());
        QDir data(folder.path());
        // An earlier round may have saved this file before failing on its own, and mkdir fails
        // while a file of that name exists.
        data.remove(file);
        ASSERT_TRUE(data.mkdir(file));   // a folder in its place cannot be replaced
        platform::MessageScript script;
        script.acceptNotices();
        open();
        get<QLineEdit>("txtResenaDto")->setText("Rebaja");
        accept();
        // The folder is named as a damaged file where it is read, then the save is told it failed.
        ASSERT_GE(script.texts().size(), 1);
        // The last message is the failed save. How many notices come before it depends on where
        // the blocked file is read, so the loop checks every one but the last.
        for (qsizetype i = 0; i + 1 < script.texts().size(); ++i)
            EXPECT_TRUE(script.texts()[i].contains("es una carpeta, no un fichero"));
        EXPECT_TRUE(script.texts().last().startsWith("No se ha podido grabar la configuración"));
        ASSERT_FALSE(closed());
        EXPECT_EQ(get<QLineEdit>("txtResenaDto")->text(), "Rebaja");
        // The window stayed open, so it is deleted here before the next round reuses the pointer.
        // The blocking folder goes too, so that the next round fails on its own file alone.
        delete window.data();
        flushDeletes();
        ASSERT_TRUE(data.rmdir(file));
    }
}

// On a full disk the old settings stay as they were and the cause is told.
TEST_F(ConfGralWindow, FullDiskKeepsTheOldSettingsAndTellsWhy)
{
    writeFile(folder.file("Conf_Gral.ini"), "antes\r\n");
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    open();
    {
        // Writes fail just inside this block, while accept() runs. The object's end restores them
        // for whatever follows.
        platform::FailingWritesForTest lleno(ENOSPC);
        accept();
    }
    EXPECT_EQ(script.texts(), QStringList{"No se ha podido grabar la configuración: No hay espacio en el disco."});
    EXPECT_FALSE(closed());
    EXPECT_EQ(readFile(folder.file("Conf_Gral.ini")), QByteArray("antes\r\n"));
}

TEST_F(ConfGralWindow, ShownOnceAsAChildWindow)
{
    // Being local to the test, the area is destroyed before TearDown. If the test stops early, the
    // area takes its child window along and the QPointer is null by then.
    QMdiArea area;
    window = frmConfGral::Mostrar(&area);
    EXPECT_EQ(frmConfGral::Mostrar(&area), window.data());
    EXPECT_EQ(frmConfGral::Instancia(), window.data());
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().front()->widget(), window.data());
    key(get<QLineEdit>("Text1"), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(area.subWindowList().isEmpty()) << "the frame closes with the window";
    EXPECT_EQ(frmConfGral::Instancia(), nullptr);
}

TEST_F(ConfGralWindow, ServerFolderButtonFollowsTheCustomerDigits)
{
    open();
    auto* text2 = get<QLineEdit>("Text2");
    // With "1" or nothing typed, the folder button and its label are hidden; with "4" they show.
    // The visible case comes last, so it also proves that they return after being hidden.
    for (const auto& [typed, shown] : {std::pair{"1", false}, {"", false}, {"4", true}}) {
        text2->setText(typed);
        EXPECT_EQ(get<QPushButton>("Command3")->isHidden(), !shown) << typed;
        EXPECT_EQ(get<QLabel>("Label2")->isHidden(), !shown) << typed;
    }
}

TEST_F(ConfGralWindow, CancelledFolderChoiceKeepsTheServerFolder)
{
    open();
    auto* label = get<QLabel>("Label2");
    label->setText("/srv/tienda/");
    // The chooser is modal and click() does not return until it closes, so the action that cancels
    // it must be in place beforehand.
    ModalAction modal([](QWidget* chooser) { control<QPushButton>(chooser, "Command7")->click(); });
    get<QPushButton>("Command3")->click();
    EXPECT_TRUE(modal.ran());
    EXPECT_EQ(label->text(), "/srv/tienda/");
}
