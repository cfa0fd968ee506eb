/*
 * Drives the window that sets each sale against the cost of its articles. A test writes the
 * settings file and the documents, opens the window, which computes at once, and then reads grid,
 * labels, messages and recorded print. Closing writes the chosen formula back, so the settings
 * file is checked only after the window is gone.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/window_driver.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/windows/ventanas_fixture.h"
#include "reports/windows/frmBenCoste.h"

using namespace testing_support;

// Fixture with one invoice whose figures tell the formulas apart: 121 with tax, 100 without, and a
// cost of 2.5 units at 50 = 125.
class BenCosteVentanaTest : public VentanaInformeTest {
protected:
    void SetUp() override
    {
        VentanaInformeTest::SetUp();
        ventas("DELETE FROM Arts");
        ventas("INSERT INTO Arts (CBarras, Concepto, PUCMon1, ImpVenta) VALUES ('A', 'Alfa', 50, '21')");
        enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, Importe, Iva) "
                    "VALUES (15, '', '2026-03-02 00:00:00', 'Ana', 121, 100, 21)");
        enAno(2026, "INSERT INTO DetFact (Numero, Serie, CBarras, Cantidad, Tasa) VALUES (15, '', 'A', '2.5', 21)");
    }
};

// The formula kept opens selected and computes; another one waits for the compute button and is
// kept when the window closes; the print ends with the four totals.
TEST_F(BenCosteVentanaTest, FormulaKeptComputesPrintsAndIsStored)
{
    // The stored number is the position in the list counted from 0, read in spite of the spaces
    // and line end around it.
    writeFile(m_carpeta.file("frmBenCoste.ini"), " 2 \r\n");
    QPointer<frmBenCoste> w = frmBenCoste::Entrar(nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Beneficios según coste"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/03/2026"));
    auto* formula = control<QComboBox>(w, QStringLiteral("cmbFormula"));
    EXPECT_EQ(formula->currentText(), QStringLiteral("PVP Venta - Base Compra"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 3);
    // The total of 121 less the cost of 125 is -4, and 4 over 125 is the 3.20 per cent, shown
    // without its sign. The grid has three rows: titles, the invoice and an empty one at the end.
    EXPECT_EQ(fila(grid, 1), QStringList({"15-F", "02/03/2026", "Ana", "121.00", "125.00", "-4.00", "3.20"}));
    EXPECT_EQ(fila(grid, 2), QStringList(7));

    formula->setCurrentIndex(1);
    // fila leaves out column 0, so column 4 here is the fourth text of the row above. It still
    // holds 121.00, as choosing a formula does not compute.
    EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral("121.00"));
    click(control(w, QStringLiteral("Command1")));
    // Now the base of 100 is used: 100 - 125 = -25, and 25 over 125 is 20.00.
    EXPECT_EQ(fila(grid, 1), QStringList({"15-F", "02/03/2026", "Ana", "100.00", "125.00", "-25.00", "20.00"}));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblMargen"))->text(), QStringLiteral("-25.00"));

    // Has to exist before the print button is clicked, as it collects what is printed from then
    // on.
    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command3")));
    const QStringList t = textos(grabacion);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Beneficios según coste - 10/03/2026 - Pág. 1"));
    EXPECT_EQ(t.mid(1, 4), QStringList({"Fecha Inicio:", "01/03/2026", "Fecha Fin:", "10/03/2026"}));
    EXPECT_EQ(t.mid(t.size() - 4),
              QStringList({"Base: 100.00", "Coste: 125.00", "Beneficio: -25.00", "Margen: -25.00"}));

    key(control<QLineEdit>(w, QStringLiteral("txtFechaIni")), Qt::Key_Escape);
    // The closed window is deleted later by the event loop; this runs the pending deletion so that
    // the pointer can be seen to become null.
    flushDeletes();
    ASSERT_TRUE(w.isNull());
    // The leading space stands where a negative number has its sign, as the "-1 " of the next test
    // shows.
    EXPECT_EQ(readFile(m_carpeta.file("frmBenCoste.ini")), QByteArray(" 1 \r\n"));
}

// A position that is not in the list leaves none chosen, which computes base against base; a
// document whose lines cannot be read is told and shows no cost.
TEST_F(BenCosteVentanaTest, NoFormulaAndUnreadableLines)
{
    writeFile(m_carpeta.file("frmBenCoste.ini"), "9\r\n");
    enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, Importe, Iva) "
                "VALUES (4, '', '2026-03-03 00:00:00', 'Eva', 10, 10, 21)");
    // Without its lines table the ticket still has a header, so it is listed but its cost cannot
    // be worked out.
    enAno(2026, "DROP TABLE DetTicket");
    QPointer<frmBenCoste> w;
    {
        // The window computes while it opens, so the answer to the message must be ready before
        // Entrar is called.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        w = frmBenCoste::Entrar(nullptr);
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("No se ha podido calcular el coste de 1 documento(s): se "
                                                              "muestran sin coste y no cuentan en los totales.")});
    }
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbFormula"))->currentIndex(), -1);
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(fila(grid, 1), QStringList({"4-T", "03/03/2026", "Eva", "10.00", "", "", ""}));
    EXPECT_EQ(fila(grid, 2), QStringList({"15-F", "02/03/2026", "Ana", "100.00", "125.00", "-25.00", "20.00"}));
    // Only the invoice counts; with the ticket's 10 the base would be 110.00.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblBase"))->text(), QStringLiteral("100.00"));

    // A date that is no date is told before computing.
    control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->setText(QStringLiteral("31/02/2026"));
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        click(control(w, QStringLiteral("Command1")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("La fecha de fin no es válida.")});
    }
    w->close();
    flushDeletes();
    // Having no formula chosen is stored as -1, not as the 9 that was read.
    EXPECT_EQ(readFile(m_carpeta.file("frmBenCoste.ini")), QByteArray("-1 \r\n"));
}
