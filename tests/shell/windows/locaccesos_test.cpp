/*
 * Checks the window that lists the openings and closings of the program: its first list, its
 * searches, its date checks, its calendar and its layout. creaLog writes a small log into a
 * temporary data folder, Visor opens the window on it and drives its boxes, and filas turns the
 * grid into text to compare. The folder, the log and EnlacesPrueba with its fixed clock must be in
 * place before the window opens, since it lists today's rows at once. The layout test builds its
 * own base and rows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QMdiArea>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "shell/Acceso.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/LocAccesos.h"
#include "shell/windows/frmLocAccesos.h"
#include "shell_fixture.h"

using namespace shell_testing;
using namespace testing_support;

namespace {

// The log of a few days (the clock of EnlacesPrueba is 3 March 2016).
void creaLog(const TempDataFolder& folder)
{
    // The sellers are stored out of order and one has no name. The window's list has to sort them
    // and leave the nameless one out.
    creaVentas(folder, {{QStringLiteral("LUIS"), QVariant(), QVariant()},
                        {QStringLiteral("ANA"), QVariant(), QVariant()},
                        {QStringLiteral("O'HARA"), QVariant(), QVariant()},
                        {QVariant(), QVariant(), QVariant()}});
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    // The first and last rows fall one minute before and one minute after 3 March, so that day
    // owns the five in between. Tipo 1 is shown as "Apertura" and 0 as "Cierre", and an empty
    // login and a null one both appear blank.
    const struct {
        QVariant login;
        const char* fecha;
        int tipo;
    } filas[] = {
        {QStringLiteral("ANA"), "201603022359", 0},
        {QStringLiteral("ANA"), "201603030000", 1},
        {QString(), "201603030905", 1},
        {QStringLiteral("O'HARA"), "201603031200", 1},
        {QVariant(), "201603031300", 0},
        {QStringLiteral("ANA"), "201603032359", 0},
        {QStringLiteral("ANA"), "201603040000", 1},
    };
    for (const auto& f : filas)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Aperturas (Login, Fecha, Tipo) VALUES (?, ?, ?)"),
                                {f.login, QString::fromLatin1(f.fecha), f.tipo}));
}

QStringList filas(platform::Grid* grid)
{
    QStringList out;
    // Row 0 holds the titles and is skipped. The first and last columns are blank, which is why
    // the expected lines begin and end with a bar.
    for (int r = 1; r < grid->rows(); ++r) {
        QStringList celdas;
        for (int c = 0; c < grid->cols(); ++c)
            celdas << grid->textMatrix(r, c);
        out << celdas.join(u'|');
    }
    return out;
}

struct Visor {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // others are looked up inside this window. The QPointer turns null if the window deletes
    // itself.
    QPointer<frmLocAccesos> ventana = frmLocAccesos::Entrar();
    platform::Grid* grid = ventana->findChild<platform::Grid*>(QStringLiteral("Grid"));
    QComboBox* dependiente = ventana->findChild<QComboBox*>(QStringLiteral("cmbDependientes"));
    QLineEdit* inicial = ventana->findChild<QLineEdit*>(QStringLiteral("txtFechaIni"));
    QLineEdit* final_ = ventana->findChild<QLineEdit*>(QStringLiteral("txtFechaFin"));

    ~Visor()
    {
        // A test may have closed the window already. If it is still there, deletion on close is
        // switched off so that the delete below is the one that counts.
        if (ventana) {
            ventana->setAttribute(Qt::WA_DeleteOnClose, false);
            delete ventana;
        }
    }
    // Returns the grid as it stands after the button is pressed, whether the search ran or was
    // refused, so a caller can also check that a list was kept.
    QStringList busca(const QString& ini, const QString& fin, const QString& quien)
    {
        inicial->setText(ini);
        final_->setText(fin);
        dependiente->setEditText(quien);
        click(control(ventana, QStringLiteral("Command1")));
        return filas(grid);
    }
};

} // namespace

TEST(LocAccesos, OpensWithTodaysRowsAndItsColumns)
{
    TempDataFolder folder;
    creaLog(folder);
    EnlacesPrueba enlaces;
    platform::MessageScript script;
    Visor visor;
    EXPECT_EQ(visor.ventana->windowTitle(), QStringLiteral("Aperturas y cierres del programa"));
    EXPECT_TRUE(visor.ventana->isVisible());
    // The last column has no width and no title. The cursor is expected to rest on it, as checked
    // at the end, where no visible cell is marked.
    const int anchos[] = {300, 2500, 1200, 1300, 1000, 0};
    const char* titulos[] = {"", "Dependiente", "Evento", "Fecha", "Hora", ""};
    ASSERT_EQ(visor.grid->cols(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(visor.grid->colWidth(c), anchos[c]) << c;
        EXPECT_EQ(visor.grid->textMatrix(0, c), QString::fromLatin1(titulos[c])) << c;
    }
    EXPECT_EQ(visor.inicial->text(), QStringLiteral("03/03/2016"));
    EXPECT_EQ(visor.final_->text(), QStringLiteral("03/03/2016"));
    EXPECT_EQ(visor.dependiente->currentText(), QString());
    QStringList vendedores;
    for (int i = 0; i < visor.dependiente->count(); ++i)
        vendedores << visor.dependiente->itemText(i);
    EXPECT_EQ(vendedores, QStringList({QStringLiteral("ANA"), QStringLiteral("LUIS"), QStringLiteral("O'HARA")}));
    EXPECT_EQ(filas(visor.grid), QStringList({QStringLiteral("|ANA|Apertura|03/03/2016|00:00|"),
                                              QStringLiteral("||Apertura|03/03/2016|09:05|"),
                                              QStringLiteral("|O'HARA|Apertura|03/03/2016|12:00|"),
                                              QStringLiteral("||Cierre|03/03/2016|13:00|"),
                                              QStringLiteral("|ANA|Cierre|03/03/2016|23:59|")}));
    EXPECT_EQ(visor.grid->col(), 5);
    EXPECT_TRUE(script.shown().empty());
}

TEST(LocAccesos, SearchByRangeAndSeller)
{
    TempDataFolder folder;
    creaLog(folder);
    EnlacesPrueba enlaces;
    platform::MessageScript script;
    Visor visor;
    // An empty seller means all seven rows. ANA has four, and the range of the second case leaves
    // out the one at 00:00 on 4 March, which gives 3; that case also shows that short years,
    // hyphens and small letters are accepted. A reversed range finds nothing and gives no message.
    const struct {
        const char* ini;
        const char* fin;
        const char* quien;
        int filas;
    } casos[] = {
        {"02/03/2016", "04/03/2016", "", 7},
        {"2/3/2016", "3-3-16", "ana", 3},
        {"02/03/2016", "04/03/2016", "O'HARA", 1},
        {"04/03/2016", "02/03/2016", "", 0},
        {"01/01/2016", "31/12/2016", "NADIE", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ini) + " " + c.fin + " " + c.quien);
        EXPECT_EQ(visor.busca(QString::fromLatin1(c.ini), QString::fromLatin1(c.fin), QString::fromLatin1(c.quien)).size(),
                  c.filas);
    }
    EXPECT_TRUE(script.shown().empty());

    // Enter or F6 search as well; Esc closes.
    visor.dependiente->setEditText(QString());
    // The final date is still 31/12/2016 from the last case, so all seven rows match now that the
    // seller is blank again. Setting it to 3 March then drops the row of the 4th and leaves six.
    visor.inicial->setText(QStringLiteral("02/03/2016"));
    key(visor.inicial, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(visor.grid->rows(), 1 + 7);
    visor.final_->setText(QStringLiteral("03/03/2016"));
    key(visor.dependiente, Qt::Key_F6);
    EXPECT_EQ(visor.grid->rows(), 1 + 6);
    key(visor.grid, Qt::Key_Escape);
    // Closing may have deleted the window, so the pointer is tested before asking whether it is
    // visible.
    EXPECT_FALSE(visor.ventana && visor.ventana->isVisible());
}

TEST(LocAccesos, DateChecksTellAndKeepTheList)
{
    TempDataFolder folder;
    creaLog(folder);
    EnlacesPrueba enlaces;
    Visor visor;
    // The initial date is checked completely before the final one: with both boxes blank there is
    // one message, about the initial date, and the cursor goes to that box.
    const struct {
        const char* ini;
        const char* fin;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"", "", "La fecha inicial no puede dejarse en blanco.", "txtFechaIni"},
        {"32/01/2016", "", "La fecha inicial no es correcta.", "txtFechaIni"},
        {"01/01/2016", "", "La fecha final no puede dejarse en blanco.", "txtFechaFin"},
        {"01/01/2016", "mañana", "La fecha final no es correcta.", "txtFechaFin"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        // Five rows are those listed on opening. A refused search must not clear them.
        EXPECT_EQ(visor.busca(QString::fromUtf8(c.ini), QString::fromUtf8(c.fin), QString()).size(), 5);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Information);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(visor.ventana->focusWidget()->objectName(), QString::fromLatin1(c.foco));
    }
}

TEST(LocAccesos, OpeningAgainResetsAndThePickerFillsTheDates)
{
    TempDataFolder folder;
    creaLog(folder);
    EnlacesPrueba enlaces;
    Visor visor;
    visor.busca(QStringLiteral("01/01/2016"), QStringLiteral("31/12/2016"), QStringLiteral("ANA"));
    // The same window comes back, not a second one, with dates and seller reset and today's five
    // rows in place of the year's search.
    EXPECT_EQ(frmLocAccesos::Entrar(), visor.ventana.data());
    EXPECT_EQ(visor.inicial->text(), QStringLiteral("03/03/2016"));
    EXPECT_EQ(visor.dependiente->currentText(), QString());
    EXPECT_EQ(visor.grid->rows(), 1 + 5);

    // The calendar opens on the box's date: a day clicked is written; Esc writes the date back.
    {
        ModalAction elige([](QWidget* calendario) {
            EXPECT_EQ(calendario->objectName(), QStringLiteral("frmCalendar"));
            // The 42 labels make six weeks of seven days, more than a month needs, so the first
            // label that reads 9 is taken.
            for (int i = 1; i <= 42; ++i) {
                auto* dia = control<QLabel>(calendario, QStringLiteral("lblDia(%1)").arg(i));
                if (dia->text() == QStringLiteral("9")) {
                    click(dia);
                    return;
                }
            }
            ADD_FAILURE() << "no day 9";
        });
        visor.inicial->setText(QStringLiteral("3/3/2016"));
        click(control(visor.ventana, QStringLiteral("Picture6")));
        EXPECT_TRUE(elige.ran());
    }
    {
        ModalAction cancela([](QWidget* calendario) { key(calendario, Qt::Key_Escape); });
        // Written in a short form on purpose: leaving the calendar with Esc keeps the day but
        // rewrites it as 03/03/2016.
        visor.final_->setText(QStringLiteral("3-3-16"));
        click(control(visor.ventana, QStringLiteral("Picture1")));
        EXPECT_TRUE(cancela.ran());
    }
    EXPECT_EQ(visor.inicial->text(), QStringLiteral("09/03/2016"));
    EXPECT_EQ(visor.final_->text(), QStringLiteral("03/03/2016"));
}

// Every column in sight when the window opens, alone or in the main window's area (as the menu
// opens it), with few rows or with a day of many, whose scroll bar takes its width from the grid.
TEST(LocAccesos, ItsColumnsFitTheWindow)
{
    for (const bool enArea : {false, true}) {
        for (const int filas : {1, 60}) {
            SCOPED_TRACE(std::to_string(filas) + (enArea ? " rows, in the area" : " rows, alone"));
            TempDataFolder folder;
            {
                // This script lives just for the preparation of the base, so its messages stay
                // apart from those of the window.
                platform::MessageScript script;
                ASSERT_TRUE(Bienv::Prepara_Bases([] { return false; }));
                Principal::Actualiza();
            }
            EnlacesPrueba enlaces;
            // The rows are written after EnlacesPrueba sets the clock, so they belong to the day
            // the window lists on opening.
            for (int i = 0; i < filas; ++i)
                Acceso::Graba_Apertura(QStringLiteral("ANA"));
            platform::MessageScript script;
            QMdiArea area;
            area.resize(1000, 700);
            area.show();
            QPointer<frmLocAccesos> ventana = frmLocAccesos::Entrar(enArea ? &area : nullptr);
            ASSERT_TRUE(ventana);
            // Sizes and scroll bars settle when the pending events are handled. Measured earlier,
            // the grid could still have its former width.
            QCoreApplication::processEvents();
            auto* grid = ventana->findChild<platform::Grid*>(QStringLiteral("Grid"));
            ASSERT_EQ(grid->rows(), 1 + filas);
            EXPECT_EQ(grid->verticalScrollBar()->isVisible(), filas > 1);
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
            // Columns 1 to 4 are the ones with titles. The right edge of each must fall within the
            // viewport, which is narrower with 60 rows because the vertical bar takes its share.
            for (int c = 1; c <= 4; ++c)
                EXPECT_LE(grid->columnViewportPosition(c) + grid->columnWidth(c), grid->viewport()->width())
                    << grid->textMatrix(0, c).toStdString();
            ventana->setAttribute(Qt::WA_DeleteOnClose, false);
            delete ventana.data();
        }
    }
}
