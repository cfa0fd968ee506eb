/*
 * Drives the statistics window frmEst through its controls and compares grids, labels, colours and
 * recorded print with figures that can be worked out from two seeded invoices and one purchase.
 * SetUp writes those rows before a window is opened, because Entrar already builds a first result.
 * Controls are looked up by name, so renaming one in the window breaks these tests. Steps inside a
 * test depend on each other: the party, dates, order and stripe colour left by one are the start
 * of the next. A separate plain test looks up the menu entries.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/windows/frmEst.h"
#include "reports/windows/ventanas_fixture.h"
#include "shell/windows/ComandosPrincipal.h"

using namespace testing_support;

class EstVentanaTest : public VentanaInformeTest {
protected:
    void SetUp() override
    {
        VentanaInformeTest::SetUp();
        // Leaves no customers but the two added next, since the tests expect the party list to
        // count exactly 2. The doubled quote is SQL escaping; the name Bar O'Neill is later used
        // as a filter, so the window's own query has to cope with the quote too.
        ventas("DELETE FROM Clientes");
        ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Bar O''Neill'), ('2', 'Ana')");
        ventas("INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('P1', 'Mayorista')");
        enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, DNI, Calle, [Población]) VALUES "
                    "(1, '', '2026-03-02 00:00:00', 'Bar O''Neill', '1A', 'Mayor 1', 'Vigo'), "
                    "(2, '', '2026-03-03 00:00:00', 'Ana', '2B', NULL, NULL)");
        // Article T is on both invoices under different concepts and must come out as one row:
        // quantity 2 + 3 = 5, total 2 + 3 = 5.00, concept Tornillo. The 0,5 has a decimal comma
        // and must still add up as half a unit.
        enAno(2026, "INSERT INTO DetFact (Numero, Serie, CBarras, Cantidad, Concepto, TotalMon1, TotalMon2) VALUES "
                    "(1, '', 'T', '2', 'Tornillo', '2', '2'), (1, '', 'Z', '1', 'Zapato', '30', '30'), "
                    "(2, '', 'T', '3', 'Tornillo largo', '3', '3'), (2, '', 'A', '0,5', 'azada', '8', '8')");
        enAno(2026, "INSERT INTO ObraFact (Numero, Serie, Nombre, Horas, Total) VALUES (1, '', 'Montaje', 2, 30)");
        enAno(2026, "INSERT INTO GralCompras (Numero, Serie, Fecha, Cliente) VALUES (1, '', '2026-03-04 00:00:00', 'Mayorista')");
        enAno(2026, "INSERT INTO DetCompras (Numero, Serie, CBarras, Cantidad, Concepto, TotalMon1, TotalMon2) VALUES "
                    "(1, '', 'T', '10', 'Tornillo', '5', '5')");
    }
    // The colour is read from the grid's current cell, so a call moves the current row and column
    // and leaves them there.
    static QColor fondo(platform::Grid* g, int f, int c)
    {
        g->setRow(f);
        g->setCol(c);
        return g->cellBackColor();
    }
};

// Opening on invoices: this month, all parties, by quantity, built; the concept order re-sorts
// the rows (stripes going on); a party chosen; the print without date, its party line headed
// by the kind of party, the totals on one line; the date checks; Escape closes.
TEST_F(EstVentanaTest, InvoicesBuiltOrderedAndPrinted)
{
    QPointer<frmEst> w = frmEst::Entrar(nullptr, QString(), QStringLiteral("Fact"), QStringLiteral("Estadística de Facturas"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Estadística de Facturas"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label3"))->text(), QStringLiteral("&Cliente:"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbClientes"))->count(), 2);
    // An empty party means no filter, so both invoices count.
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbClientes"))->currentText(), QString());
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(fila(grid, 0), QStringList({"Cantidad", "Concepto", "Base Imponible"}));
    EXPECT_EQ(fila(grid, 1), QStringList({"5", "Tornillo", "5.00"}));
    EXPECT_EQ(fila(grid, 2), QStringList({"1", "Zapato", "30.00"}));
    EXPECT_EQ(fila(grid, 3), QStringList({"0,5", "azada", "8.00"}));
    // Column 0 holds the row number. fila leaves it out, so the concept is item 1 in fila but
    // column 2 in textMatrix.
    EXPECT_EQ(grid->textMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(fondo(grid, 1, 1), QColor(Qt::white));
    EXPECT_EQ(fondo(grid, 2, 3), QColor(224, 224, 224));
    // Units are 5 + 1 + 0.5 = 6.5 and articles 5 + 30 + 8 = 43.00. The work line adds 2 hours and
    // 30.00, which makes 73.00 in all.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblUnidades"))->text(), QStringLiteral("6.5"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblMedia"))->text(), QStringLiteral("43.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label11"))->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label8"))->text(), QStringLiteral("30.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotal"))->text(), QStringLiteral("73.00"));
    auto* grid2 = control<platform::Grid>(w, QStringLiteral("Grid2"));
    ASSERT_EQ(grid2->rows(), 2);
    EXPECT_EQ(fila(grid2, 1), QStringList({"2", "Montaje", "30.00"}));

    click(control<QRadioButton>(w, QStringLiteral("optConcepto")));
    // The order is descending by character code: 'a' is 97, 'Z' 90 and 'T' 84, so lower-case azada
    // comes before Zapato. Ignoring case would give Zapato, Tornillo, azada.
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("azada"));
    EXPECT_EQ(grid->textMatrix(2, 2), QStringLiteral("Zapato"));
    EXPECT_EQ(grid->textMatrix(3, 2), QStringLiteral("Tornillo"));
    // The first build painted white, grey, white; the colour is not reset, so this one begins with
    // grey.
    EXPECT_EQ(fondo(grid, 1, 1), QColor(224, 224, 224));

    control<QComboBox>(w, QStringLiteral("cmbClientes"))->setEditText(QStringLiteral("Bar O'Neill"));
    click(control(w, QStringLiteral("Command1")));
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(fila(grid, 1), QStringList({"1", "Zapato", "30.00"}));
    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command26")));
    const QStringList t = textos(grabacion, false);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Estadística de Facturas - Pág. 1"));
    EXPECT_EQ(t.mid(1, 6), QStringList({"Fecha Inicial: ", "01/03/2026", "Fecha Final: ", "10/03/2026", "Cliente:",
                                        "Bar O'Neill"}));
    // Invoice 1 alone: 30 + 2 = 32.00 in articles, plus 30.00 of work is 62.00; the units are 1 +
    // 2 = 3.
    EXPECT_EQ(t.mid(t.size() - 3), QStringList({"Total: 62.00", "Unidades Vendidas:3", "Total Artículos: 32.00"}));

    // Enter pressed moves from the party to the start date, then to the end date; released, it builds.
    auto* clientes = control<QComboBox>(w, QStringLiteral("cmbClientes"));
    auto* fin = control<QLineEdit>(w, QStringLiteral("txtFechaFin"));
    clientes->setFocus();
    // Press and release are sent apart because the window gives them different jobs. The press
    // goes to the combo's inner line edit, which is where an editable combo takes its typing.
    keyEvent(clientes->lineEdit(), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), control(w, QStringLiteral("txtFechaIni")));
    keyEvent(control(w, QStringLiteral("txtFechaIni")), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), fin);
    // Without a party the three articles return, so 4 rows prove that the release built. The party
    // is then put back to leave the 3 rows that the loop below expects to stay.
    clientes->setEditText(QString());
    keyEvent(fin, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(grid->rows(), 4);
    clientes->setEditText(QStringLiteral("Bar O'Neill"));
    click(control(w, QStringLiteral("Command1")));
    struct Caso {
        const char *inicio, *final_, *mensaje;
    };
    const Caso casos[] = {{"01/03/2026", "", "Han de rellenarse las dos fechas."},
                          {"31/02/2026", "10/03/2026", "Alguna de las fechas no es válida."}};
    for (const Caso& c : casos) {
        control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->setText(QString::fromUtf8(c.inicio));
        fin->setText(QString::fromUtf8(c.final_));
        // Focus starts on the end date, so finding it on the start date afterwards shows that the
        // window moved it.
        fin->setFocus();
        platform::MessageScript script;
        // The answer is queued before the key, as the message comes up while the key is being
        // handled.
        script.answer(platform::MsgResult::Ok);
        key(fin, Qt::Key_Return);
        EXPECT_EQ(script.texts(), QStringList {QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(w->focusWidget(), control(w, QStringLiteral("txtFechaIni")));
        EXPECT_EQ(grid->rows(), 3);
    }
    // An order option with a date that is none keeps the rows and goes to the start date.
    fin->setFocus();
    // The start date is still 31/02/2026 from the last case. By quantity Tornillo with 2 would go
    // above Zapato with 1, so Zapato in row 1 shows that nothing was sorted.
    click(control<QRadioButton>(w, QStringLiteral("optCantidad")));
    EXPECT_EQ(w->focusWidget(), control(w, QStringLiteral("txtFechaIni")));
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("Zapato"));
    key(fin, Qt::Key_Escape);
    // The window is deleted later, not inside the key event; the pending deletes must run before
    // the QPointer turns null.
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// Purchases: supplier captions; the buyers under each article (bold, striped with them); an
// open window given another type takes its parties and captions and builds it.
TEST_F(EstVentanaTest, PurchasesBuyersAndAnotherType)
{
    QPointer<frmEst> w = frmEst::Entrar(nullptr, QString(), QStringLiteral("Compras"), QStringLiteral("Estadísticas de Compras"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label3"))->text(), QStringLiteral("&Proveedor:"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label7"))->text(), QStringLiteral("Unidades Compradas: "));
    EXPECT_EQ(control<QCheckBox>(w, QStringLiteral("chDesglose"))->text(), QStringLiteral("Desglosar datos de compradores"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbClientes"))->itemText(0), QStringLiteral("Mayorista"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(fila(grid, 1), QStringList({"10", "Tornillo", "5.00"}));

    EXPECT_EQ(frmEst::Entrar(nullptr, QStringLiteral("F"), QStringLiteral("Fact"), QStringLiteral("Estadística de Facturas")),
              w.data());
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label3"))->text(), QStringLiteral("&Cliente:"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label7"))->text(), QStringLiteral("Unidades Vendidas:"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbClientes"))->count(), 2);
    control<QCheckBox>(w, QStringLiteral("chDesglose"))->setChecked(true);
    // Invoice 1 has this very date and is still expected below, so the start day belongs to the
    // range.
    control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->setText(QStringLiteral("02/03/2026"));
    click(control(w, QStringLiteral("Command1")));
    QStringList filas;
    for (int f = 1; f < grid->rows(); ++f)
        filas << (QStringList {grid->textMatrix(f, 0)} + fila(grid, f)).join(u'|');
    // A buyer listed under an article takes one row with quantity, name and DNI and a second with
    // street and town. Ana has neither street nor town, so she gets a single row. Buyer rows carry
    // no number in column 0.
    EXPECT_EQ(filas, QStringList({"1|5|Tornillo|5.00", "|2|Bar O'Neill|1A", "||Mayor 1|Vigo", "2|1|Zapato|30.00",
                                  "|1|Bar O'Neill|1A", "||Mayor 1|Vigo", "3|0,5|azada|8.00", "|0,5|Ana|2B"}));
    // Row 4 is the article Zapato and row 5 its buyer, counting the title row as 0.
    grid->setRow(4);
    grid->setCol(2);
    EXPECT_TRUE(grid->cellFontBold());
    grid->setRow(5);
    EXPECT_FALSE(grid->cellFontBold());
    EXPECT_NE(fondo(grid, 1, 1), fondo(grid, 2, 1));
    w->close();
    flushDeletes();
}

TEST(MenusEstadisticas, EntriesWired)
{
    // The names are only looked up, no command is run; the streamed name tells which entry failed.
    for (const char* entrada :
         {"mnuEstTicks", "mnuEstFact", "mnuEstTotAlb", "mnuComCli", "mnuEstComProv", "mnuEstTotRep", "mnuEstRepsFact"})
        EXPECT_TRUE(Principal::Comandos_Principal().contains(QString::fromLatin1(entrada))) << entrada;
}
