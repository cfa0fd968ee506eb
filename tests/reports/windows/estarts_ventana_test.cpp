/*
 * Checks the sold-articles statistics window frmEstArts on one ticket with a profitable and a
 * loss-making article. Opening computes at once; after that Command1 computes again, while the
 * order options only rearrange the rows already there. The single test is one long session, so
 * filters, price type and stripe colour carry over from step to step. It ends with the print, the
 * date checks and the closing by Escape.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "common/window_driver.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/windows/ventanas_fixture.h"
#include "reports/windows/frmEstArts.h"

using namespace testing_support;

class EstArtsVentanaTest : public VentanaInformeTest {
protected:
    void SetUp() override
    {
        VentanaInformeTest::SetUp();
        ventas("DELETE FROM Arts");
        // Costs are 2 for A and 20 for Z, chosen so that the same sale price gives a gain on one
        // and a loss on the other.
        ventas("INSERT INTO Arts (CBarras, Concepto, Marca, PUCMon1, ImpVenta) VALUES ('A', 'Alfa', 'Acme', 2, '21'), "
               "('Z', 'Zeta', '', 20, '21')");
        ventas("INSERT INTO Clientes (Nombre) VALUES ('Ana')");
        ventas("DELETE FROM Vendedores");
        ventas("INSERT INTO Vendedores (Codigo, Nombre) VALUES ('1', 'Eva')");
        enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, Vendedor, Iva) "
                    "VALUES (1, '', '2026-03-05 00:00:00', 'Ana', 'Eva', 21)");
        // Both lines come to 12.10 with 21 % tax, so the base is 12.10 / 1.21 = 10.00. The cost is
        // 3 x 2 = 6.00 for A and 1 x 20 = 20.00 for Z, which leaves 4.00 and -10.00.
        enAno(2026, "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Concepto, TotalMon1, TotalMon2, Tasa) VALUES "
                    "(1, '', 'A', '3', 'Alfa', '12.10', '12.10', 21), (1, '', 'Z', '1', 'Zeta', '12.10', '12.10', 21)");
        enAno(2026, "INSERT INTO ObraTicket (Numero, Serie, Nombre, Horas, Total) VALUES (1, '', 'Montaje', 2, 30)");
    }
    // Moves the grid's current cell to read it; the flag picks the background when true and the
    // text colour when false.
    static QColor color(platform::Grid* g, int f, int c, bool fondo)
    {
        g->setRow(f);
        g->setCol(c);
        return fondo ? g->cellBackColor() : g->cellForeColor();
    }
};

// Opening: this month, base against base, by quantity; the profit in blue or red; the order
// options re-sort what was computed (stripes going on); the print without date.
TEST_F(EstArtsVentanaTest, OpensComputedReordersAndPrints)
{
    QPointer<frmEstArts> w = frmEstArts::Entrar(nullptr);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbFormula"))->currentText(), QStringLiteral("Base Venta - Base Compra"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbClientes"))->count(), 1);
    // Index -1 means no seller is picked, so the first result is not narrowed by one.
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbDependiente"))->currentIndex(), -1);
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    EXPECT_EQ(grid->textMatrix(0, 6), QStringLiteral("Base venta"));
    EXPECT_EQ(grid->textMatrix(0, 7), QStringLiteral("Base compra"));
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(fila(grid, 1), QStringList({"3", "Alfa", "Acme", "", "", "10.00", "6.00", "4.00"}));
    EXPECT_EQ(fila(grid, 2), QStringList({"1", "Zeta", "", "", "", "10.00", "20.00", "-10.00"}));
    EXPECT_EQ(color(grid, 1, 8, false), QColor(0, 0, 255));
    EXPECT_EQ(color(grid, 2, 8, false), QColor(255, 0, 0));
    EXPECT_EQ(color(grid, 2, 3, true), QColor(224, 224, 224));
    // Units 3 + 1 = 4, sales 10 + 10 = 20.00, profit 4 - 10 = -6.00. The total adds the 30.00 of
    // work to the sales: 50.00.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblUnidades"))->text(), QStringLiteral("4"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblMedia"))->text(), QStringLiteral("20.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotDiferencia"))->text(), QStringLiteral("-6.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotal"))->text(), QStringLiteral("50.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label11"))->text(), QStringLiteral("2"));
    EXPECT_EQ(control<platform::Grid>(w, QStringLiteral("Grid2"))->textMatrix(1, 2), QStringLiteral("Montaje"));

    // Another price type waits for the computation: the titles stay those of the rows shown.
    control<QComboBox>(w, QStringLiteral("cmbFormula"))->setCurrentIndex(0);
    auto* porConcepto = control<QRadioButton>(w, QStringLiteral("optConcepto"));
    click(porConcepto);
    EXPECT_EQ(grid->textMatrix(0, 6), QStringLiteral("Base venta"));
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("Alfa"));
    // Two rows were painted before, white and grey, so the next first row is white again.
    EXPECT_EQ(color(grid, 1, 3, true), QColor(Qt::white));
    // Goes back to base against base before computing; otherwise the printed totals below would be
    // those of the other price type.
    control<QComboBox>(w, QStringLiteral("cmbFormula"))->setCurrentIndex(1);
    // Part of the concept is enough and case does not matter: alf finds Alfa and drops Zeta.
    control<QLineEdit>(w, QStringLiteral("concepto"))->setText(QStringLiteral("alf"));
    control<QComboBox>(w, QStringLiteral("cmbClientes"))->setEditText(QStringLiteral("Ana"));
    click(control(w, QStringLiteral("Command1")));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(color(grid, 1, 3, true), QColor(Qt::white));
    // The same search is run twice on purpose. It paints a single row, so the colour must flip
    // from white to grey between the runs.
    click(control(w, QStringLiteral("Command1")));
    EXPECT_EQ(color(grid, 1, 3, true), QColor(224, 224, 224));
    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command26")));
    const QStringList t = textos(grabacion, false);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Estadística de artículos vendidos - Pág. 1"));
    EXPECT_EQ(t.mid(1, 8), QStringList({"Fecha Inicial: ", "01/03/2026", "Fecha Final: ", "10/03/2026", "Cliente:", "Ana",
                                        "Concepto:", "alf"}));
    EXPECT_EQ(t.mid(t.size() - 4), QStringList({"Unidades vendidas: 3", "Total base ventas: 10.00",
                                                "Total base costes: 6.00", "Beneficio: 4.00"}));

    // Enter walks from the customer to the dates; released, it checks and computes.
    auto* clientes = control<QComboBox>(w, QStringLiteral("cmbClientes"));
    clientes->setFocus();
    keyEvent(clientes->lineEdit(), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), control(w, QStringLiteral("txtFechaIni")));
    control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->clear();
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        // The release is sent to the customer box although the press has already moved the focus
        // away; it is the release that checks the dates. The end date was emptied just before, so
        // the message is expected instead of a result.
        keyEvent(clientes->lineEdit(), QEvent::KeyRelease, Qt::Key_Return);
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("Han de rellenarse las dos fechas.")});
    }
    // An order option with a date missing keeps the rows and goes to the start date.
    click(control<QRadioButton>(w, QStringLiteral("optCantidad")));
    EXPECT_EQ(grid->rows(), 2);
    key(control(w, QStringLiteral("txtFechaIni")), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}
