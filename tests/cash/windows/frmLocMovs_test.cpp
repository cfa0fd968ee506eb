/*
 * Searches cash movements over a range of dates that may span several yearly files, and opens the
 * one chosen. The fixture spreads three movements over 2024 and 2025 with ID 1 in both, so a
 * result has to remember the file it came from as well as its ID. Filters typed into the boxes
 * take effect on Command1, which refills the same grid and total.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cash/windows/frmLocMovs.h"
#include "cash/windows/frmMovimientos.h"
#include "common/window_driver.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using namespace testing_support;

namespace {

// Movements in December 2024 and in 2025; IDs repeat across the files.
class frmLocMovsTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        ejecuta({"INSERT INTO Bancos (Nombre) VALUES ('Caja')"});
        ejecuta({"INSERT INTO Movimientos (ID, Numero, Serie, Fecha, Concepto, Cantidad, Entrada, Banco) "
                 "VALUES (1, 8, 'A', '20241220', 'Cobro 50% aplazado', 10, 0, 'Caja')"},
                "2024.mdb");
        // Entrada is 1 for the movement of 4 and 0 for the others; the grid shows that one as
        // negative.
        ejecuta({"INSERT INTO Movimientos (ID, Numero, Serie, Fecha, Concepto, Cantidad, Entrada, Banco) "
                 "VALUES (1, 1, 'A', '20250110', 'Cobro 500 aplazado', 4, 1, 'Caja')",
                 "INSERT INTO Movimientos (ID, Numero, Serie, Fecha, Concepto, Cantidad, Entrada, Banco) "
                 "VALUES (2, 2, 'A', '20250512', 'Cambio', 2.5, 0, 'Banco Sur')"},
                "2025.mdb");
    }
    void TearDown() override
    {
        for (QWidget* w : std::initializer_list<QWidget*> {frmLocMovs::Abierta(), frmMovimientos::Abierta()})
            delete w;
        flushDeletes();
    }
};

TEST_F(frmLocMovsTest, RangoEntreAnosFiltrosLiteralesYConsulta)
{
    frmLocMovs* w = frmLocMovs::Entrar();
    EXPECT_EQ(control<QLineEdit>(w, "txtFechaIni")->text(), "01/05/2025");
    EXPECT_EQ(control<QLineEdit>(w, "txtFechaFin")->text(), "15/05/2025");
    // The proposed range runs from the first of the month, so only the movement of 12 May counts.
    EXPECT_EQ(control<QLabel>(w, "lblTotal")->text(), "2.50");
    control<QLineEdit>(w, "txtFechaIni")->setText("15/12/2024");
    click(control<QPushButton>(w, "Command1"));
    auto* g = control<platform::Grid>(w, "Grid");
    ASSERT_EQ(g->rows(), 4);
    // The newest movement comes first, across the files: May 2025, January 2025, December 2024.
    EXPECT_EQ(g->textMatrix(1, 1), "2 A");
    EXPECT_EQ(g->textMatrix(2, 5), "-4.00");
    EXPECT_EQ(g->textMatrix(3, 2), "20/12/2024");
    // 2.50 - 4.00 + 10.00 = 8.50.
    EXPECT_EQ(control<QLabel>(w, "lblTotal")->text(), "8.50");
    // "50%" is taken literally: the 500 does not match.
    control<QLineEdit>(w, "txtConcepto")->setText("50%");
    click(control<QPushButton>(w, "Command1"));
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 4), "Cobro 50% aplazado");
    // The movement opens from the file that holds it, although another file has its ID.
    g->setRow(1);
    click(control<QPushButton>(w, "Command3"));
    ASSERT_TRUE(frmMovimientos::Abierta());
    EXPECT_EQ(control<QLineEdit>(frmMovimientos::Abierta(), "txtConcepto")->text(), "Cobro 50% aplazado");
    // The search renumbers nothing.
    EXPECT_EQ(filas("SELECT ID FROM Movimientos", "2024.mdb"), QStringList {"1"});
    // Row 0 is the heading and counts as no movement chosen.
    g->setRow(0);
    platform::MessageScript guion;
    guion.acceptNotices();
    click(control<QPushButton>(w, "Command3"));
    EXPECT_EQ(guion.texts(), QStringList {"Ha de seleccionar el movimiento a consultar."});
}

} // namespace
