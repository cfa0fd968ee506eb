/*
 * Tests the editor of simple name lists, each kept in a table of Ventas.mdb with a Nombre column:
 * adding, refusing, deleting, the change files it leaves for replication and its place in the main
 * window. Entrar returns while the editor is open, so the tests work on its widgets directly and
 * then read the table through a connection of their own. A MessageScript must exist, with its
 * answers queued, before the step that shows a message. There is one editor at a time and a later
 * Entrar reuses it, so each test has to leave none behind.
 */
#include <QDir>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/golden.h"
#include "common/window_driver.h"
#include "dialogs/Cor.h"
#include "dialogs/windows/frmCor.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/windows/MDIPrinc.h"

using platform::MsgResult;
using testing_support::click;
using testing_support::control;
using testing_support::key;

namespace {

// A data folder with an empty "Ventas.mdb" and replication switched on.
struct DatosVentas : testing_support::TempDataFolder {
    DatosVentas()
    {
        auto db = platform::Database::create(file("Ventas.mdb"));
        EXPECT_TRUE(db);
        // Replication is set up by an online.exe in the program folder and the folder
        // online/enviar among the data. The executable is an empty file, so its presence is all it
        // can offer.
        QFile sender(programas.file("online.exe"));
        sender.open(QIODevice::WriteOnly);
        QDir(path()).mkpath("online/enviar");
    }
    ~DatosVentas()
    {
        // Without a main window the editor is a top-level widget that outlives the test, and the
        // next Entrar would pick it up still tied to this data folder. It is deleted here, before
        // the base class is destroyed. topLevelWidgets returns a list of its own, so deleting
        // during the loop does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmCor")
                delete w;
    }
    // A new connection for each call, so the checks see what is stored and not what the editor
    // holds in memory.
    std::unique_ptr<platform::Database> ventas() { return platform::Database::open(file("Ventas.mdb")); }
    testing_support::TempProgramFolder programas;
    // Every change file written, each as its lines.
    std::vector<QStringList> cambios() const
    {
        std::vector<QStringList> todos;
        QDir enviar(file("online/enviar"));
        // Sorted by name, which the tests rely on to find the changes in the order they were made.
        // A file that cannot be read still adds an empty entry, so the count stays right.
        for (const QString& f : enviar.entryList(QDir::Files, QDir::Name))
            todos.push_back(platform::readLines(enviar.filePath(f)).value_or(QStringList()));
        return todos;
    }
};

void teclea(frmCor* editor, const QString& nombre)
{
    // Return adds the name. Afterwards the box is empty if it was accepted and keeps the text if
    // it was refused.
    editor->Text1->setText(nombre);
    key(editor->Text1, Qt::Key_Return);
}

void elige(frmCor* editor, const QString& nombre)
{
    // An exact match with case. With repeated names this takes the first; tests that need another
    // row set it by number.
    const auto encontradas = editor->List->findItems(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_FALSE(encontradas.isEmpty()) << nombre.toStdString();
    editor->List->setCurrentItem(encontradas.first());
}

} // namespace

TEST(frmCor, CreatesTheMissingTableAndAddsInOrder)
{
    DatosVentas datos;
    // No answers are queued because no message is expected, not even for the table that has to be
    // created; this is checked at the end.
    platform::MessageScript guion;
    frmCor* editor = frmCor::Entrar("UMedida", "Unidades de peso y volumen");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Unidades de peso y volumen");
    EXPECT_TRUE(datos.ventas()->tableExists("UMedida"));
    EXPECT_EQ(editor->List->count(), 0);

    teclea(editor, "litros");
    EXPECT_TRUE(editor->Text1->text().isEmpty());
    editor->Text1->setText("Kg");
    // The button must add just as Return does.
    click(editor->Command1);
    teclea(editor, "gramos");
    // Added as litros, Kg, gramos and shown sorted without regard to case; a plain character order
    // would put Kg first.
    EXPECT_EQ(testing_support::entries(editor->List), QStringList({"gramos", "Kg", "litros"}));
    EXPECT_TRUE(guion.shown().empty());
    EXPECT_EQ(datos.ventas()->scalar("SELECT COUNT(*) FROM UMedida").toInt(), 3);
}

TEST(frmCor, RefusesEmptyDuplicateAndLongNames)
{
    DatosVentas datos;
    platform::MessageScript guion;
    frmCor* editor = frmCor::Entrar("Marca", "Gestión de Marcas");
    teclea(editor, "Acme");
    // Fifty characters is the longest name allowed: the table of cases tries 51, and the exact
    // limit is accepted after the loop.
    const QString largo50(50, QChar('x'));
    // Acme is already stored, so "ACME" shows that the search for duplicates ignores case.
    const struct {
        QString nombre;
        QString mensaje;
    } casos[] = {
        {"", "Ha de escribir el elemento a insertar."},
        {"ACME", "Ya existe el elemento a insertar."},
        {largo50 + "y", QString::fromUtf8("El elemento a insertar no puede tener más de 50 caracteres.")},
    };
    for (const auto& caso : casos) {
        // Clearing the script each time makes shown()[0] the message of the current case.
        guion.clear();
        guion.answer(MsgResult::Ok);
        teclea(editor, caso.nombre);
        ASSERT_EQ(guion.shown().size(), 1u) << caso.nombre.toStdString();
        EXPECT_EQ(guion.shown()[0].text, caso.mensaje);
        EXPECT_EQ(guion.shown()[0].title, QString::fromUtf8("Atención"));
        EXPECT_EQ(guion.shown()[0].icon, platform::MsgIcon::Exclamation);
        // A refused name stays in the box so the user can correct it.
        EXPECT_EQ(editor->Text1->text(), caso.nombre);
    }
    teclea(editor, largo50);
    EXPECT_EQ(testing_support::entries(editor->List), QStringList({"Acme", largo50}));
    // Two rows, Acme and the long name: none of the refused ones reached the table.
    EXPECT_EQ(datos.ventas()->scalar("SELECT COUNT(*) FROM Marca").toInt(), 2);
}

TEST(frmCor, DeletesAfterTheQuestion)
{
    DatosVentas datos;
    platform::MessageScript guion;
    frmCor* editor = frmCor::Entrar("Bancos", "Gestión de Bancos");
    teclea(editor, "Caja");
    teclea(editor, "Banco Uno");

    // Nothing selected.
    guion.clear();
    guion.answer(MsgResult::Ok);
    // Adding may leave a row current, so both the current row and the selection are removed to
    // reach the "nothing selected" message.
    editor->List->setCurrentRow(-1);
    editor->List->clearSelection();
    click(editor->butEliminar);
    ASSERT_EQ(guion.shown().size(), 1u);
    EXPECT_EQ(guion.shown()[0].text, "Ha de seleccionar el elemento a eliminar.");

    // No keeps it, Yes deletes it.
    for (MsgResult respuesta : {MsgResult::No, MsgResult::Yes}) {
        guion.clear();
        guion.answer(respuesta);
        elige(editor, "Caja");
        click(editor->butEliminar);
        ASSERT_EQ(guion.shown().size(), 1u);
        EXPECT_EQ(guion.shown()[0].text, QString::fromUtf8("¿Está seguro de eliminar Caja?"));
        EXPECT_EQ(guion.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(guion.shown()[0].icon, platform::MsgIcon::Question);
        EXPECT_EQ(guion.shown()[0].title, QString::fromUtf8("Atención"));
    }
    EXPECT_EQ(testing_support::entries(editor->List), QStringList({"Banco Uno"}));
    EXPECT_EQ(datos.ventas()->scalar("SELECT COUNT(*) FROM Bancos").toInt(), 1);
}

TEST(frmCor, NameWithAnApostropheIsAddedDeletedAndReplicated)
{
    // The clock is fixed before anything is written, so that the change files compared with the
    // golden file do not vary from run to run.
    const testing_support::FixedClock reloj(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    DatosVentas datos;
    platform::MessageScript guion;
    frmCor* editor = frmCor::Entrar("Marca", "Gestión de Marcas");
    teclea(editor, "L'Oréal");
    EXPECT_EQ(testing_support::entries(editor->List), QStringList({QString::fromUtf8("L'Oréal")}));
    guion.answer(MsgResult::Yes);
    elige(editor, QString::fromUtf8("L'Oréal"));
    click(editor->butEliminar);
    EXPECT_EQ(editor->List->count(), 0);
    EXPECT_EQ(datos.ventas()->scalar("SELECT COUNT(*) FROM Marca").toInt(), 0);

    const auto cambios = datos.cambios();
    ASSERT_EQ(cambios.size(), 2u);
    // Inside an SQL literal an apostrophe is written twice, so L'Oréal becomes 'L''Oréal'. An
    // undoubled one would end the literal after the L.
    const QString donde = QString::fromUtf8("Nombre='L''Oréal'");
    // The first four lines of a change file are the database, the table, the condition that finds
    // the row and the kind of change. Adding and deleting use the same condition.
    EXPECT_EQ(cambios[0].mid(0, 4), QStringList({"Ventas.mdb", "Marca", donde, "[Values]"}));
    EXPECT_EQ(cambios[1].mid(0, 4), QStringList({"Ventas.mdb", "Marca", donde, "[Delete]"}));
    EXPECT_EQ(testing_support::folderDump(datos.file("online/enviar")),
              testing_support::readFile(testing_support::testData("cor_online.golden")));
}

TEST(frmCor, TwoEqualNamesLoseOneRowPerDeletion)
{
    DatosVentas datos;
    {
        // The inner block closes this connection before the editor opens the database.
        auto db = datos.ventas();
        ASSERT_TRUE(db->execute("CREATE Table TDescAbs(Nombre VARCHAR(50))"));
        // Two equal names and one Null. The Null is stored but not listed, so the list shows two
        // entries for three rows.
        const QVariant filas[] = {QString::fromUtf8("Cupón"), QString::fromUtf8("Cupón"), QVariant()};
        for (const QVariant& n : filas)
            ASSERT_TRUE(db->execute("INSERT INTO TDescAbs (Nombre) VALUES (?)", {n}));
    }
    platform::MessageScript guion;
    frmCor* editor = frmCor::Entrar("TDescAbs", "Tipos de descuentos totales");
    EXPECT_EQ(testing_support::entries(editor->List), QStringList({QString::fromUtf8("Cupón"), QString::fromUtf8("Cupón")}));
    guion.answer(MsgResult::Yes);
    // The second of the two equal entries. A deletion by name alone would remove both rows;
    // exactly one must go, leaving one Cupón and the Null, two rows in all.
    editor->List->setCurrentRow(1);
    click(editor->butEliminar);
    EXPECT_EQ(testing_support::entries(editor->List), QStringList({QString::fromUtf8("Cupón")}));
    EXPECT_EQ(datos.ventas()->scalar("SELECT COUNT(*) FROM TDescAbs").toInt(), 2);   // the Null row stays
}

TEST(frmCor, OneEditorSwitchesTablesInsideTheMainWindow)
{
    DatosVentas datos;
    platform::MessageScript guion;
    // The main window has to exist before Entrar for the editor to open inside it as a subwindow.
    MDIPrinc principal;
    principal.show();
    frmCor* bancos = frmCor::Entrar("Bancos", "Gestión de Bancos");
    teclea(bancos, "Caja");
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(bancos->parentWidget()));
    EXPECT_EQ(principal.mdiArea()->subWindowList().size(), 1);

    // A second table, named in lower case, reuses the same editor: the title changes, Caja is gone
    // from the list and no second subwindow appears.
    frmCor* marcas = frmCor::Entrar("marca", "Gestión de Marcas");
    EXPECT_EQ(marcas, bancos);
    EXPECT_EQ(marcas->windowTitle(), "Gestión de Marcas");
    EXPECT_EQ(marcas->List->count(), 0);
    EXPECT_EQ(principal.mdiArea()->subWindowList().size(), 1);

    // Esc closes it.
    QPointer<frmCor> vigila = marcas;
    key(marcas->List, Qt::Key_Escape);
    // Closing leaves the deletion pending; it has to be carried out before looking at the pointer
    // and the subwindow list.
    testing_support::flushDeletes();
    EXPECT_TRUE(vigila.isNull());
    EXPECT_TRUE(principal.mdiArea()->subWindowList().isEmpty());
}

TEST(frmCor, MissingDatabaseIsReported)
{
    testing_support::TempDataFolder vacia;
    platform::MessageScript guion;
    guion.answer(MsgResult::Ok);
    frmCor* editor = frmCor::Entrar("Bancos", "Gestión de Bancos");
    ASSERT_EQ(guion.shown().size(), 1u);
    EXPECT_EQ(guion.shown()[0].text, "No se pudo acceder a la base de datos Ventas.mdb.");
    // Trying to open a missing database must not create an empty one.
    EXPECT_FALSE(QFile::exists(vacia.file("Ventas.mdb")));
    EXPECT_FALSE(Cor::Asegura_Tabla("Bancos"));
    EXPECT_FALSE(Cor::Asegura_Tabla("Arts"));   // none of the editor's tables
    // This test uses the plain data folder, which does not remove the editor as DatosVentas does.
    delete editor;
}
