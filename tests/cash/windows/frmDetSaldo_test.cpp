/*
 * Runs the balance detail of a customer against yearly files that hold pending tickets, pending
 * invoices and payments on account. Opening the window reads those documents, lists them, totals
 * them and stores the total as the balance of the customer; a file that cannot be read leaves the
 * stored balance alone. One window is shared through Abierta(), so each test has to leave none
 * open.
 */
#include <QLabel>
#include <QPushButton>

#include "common/window_driver.h"
#include "masters/clientes_fixture.h"
#include "cash/windows/frmDetSaldo.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using namespace testing_support;

namespace {

class frmDetSaldoTest : public ClientesTest {
protected:
    void TearDown() override
    {
        // Covers a test that ends with the window still open, as the failed reading does.
        if (frmDetSaldo::Abierta())
            delete frmDetSaldo::Abierta();
        flushDeletes();
    }
};

TEST_F(frmDetSaldoTest, MuestraLasFilasYElTotalEnRojo)
{
    // Two pending documents and one payment: 100 + 50 - 30 leaves 120 owed. The window shows debts
    // as negative, hence -120.00 on screen, while the stored balance is 120.
    ejecuta({"INSERT INTO GralTicket (Numero, Fecha, Cliente, TotalMon1, Pago) VALUES (7, '2025-03-02 00:00:00', "
             "'García López', 100, 'Pendiente')",
             "INSERT INTO GralFact (Numero, Fecha, Cliente, TotalMon1, Pago) VALUES (3, '2025-04-01 00:00:00', "
             "'García López', 50, 'Pendiente')",
             "INSERT INTO Entregas_Saldo (ID, Nombre, Fecha, FPago, Importe) VALUES (1, 'García López', '20250410', "
             "'Efectivo', 30)"},
            "2025.mdb");
    frmDetSaldo* v = frmDetSaldo::Entrar("García López");
    auto* grid = control<platform::Grid>(v, "Grid");
    // Row 0 is the heading, so three entries make four rows.
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(1, 3), "Ticket  nº: 7");
    EXPECT_EQ(grid->textMatrix(1, 4), "-100.00");
    EXPECT_EQ(grid->textMatrix(2, 4), "-50.00");
    EXPECT_EQ(grid->textMatrix(3, 3), "Entrega en Efectivo");
    EXPECT_EQ(grid->textMatrix(3, 4), "30.00");
    // cellForeColor() speaks of the current cell, so row and column are set before asking.
    grid->setRow(1);
    grid->setCol(4);
    EXPECT_EQ(grid->cellForeColor(), QColor(255, 0, 0));
    auto* total = control<QLabel>(v, "Label1");
    EXPECT_EQ(total->text(), "-120.00");
    EXPECT_TRUE(total->styleSheet().contains("255, 0, 0"));
    EXPECT_EQ(saldo("García López"), "120");

    // Opened again for a customer with nothing: an empty grid, 0 in blue, the balance 0.
    frmDetSaldo::Entrar("Martín Ruiz");
    // grid still points into the first window: Entrar refills the open one instead of making
    // another.
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(total->text(), "0.00");
    EXPECT_TRUE(total->styleSheet().contains("0, 0, 255"));
    key(grid, Qt::Key_Escape);
    // The closed window is deleted later, so pending deletions are run before looking for it.
    flushDeletes();
    EXPECT_FALSE(frmDetSaldo::Abierta());
}

TEST_F(frmDetSaldoTest, UnaLecturaFallidaSeAvisaYNoCambiaElSaldo)
{
    // The yearly file is replaced by plain text, which cannot be opened as a database.
    testing_support::writeFile(m_carpeta.file("2025.mdb"), "no es una base de datos");
    platform::MessageScript guion;
    // The notice appears inside Entrar, so its answer has to be waiting beforehand.
    guion.answer(platform::MsgResult::Ok);
    frmDetSaldo::Entrar("García López");
    EXPECT_EQ(guion.texts(), QStringList{"No se pudieron leer todos los documentos del cliente (2025.mdb): su saldo no se ha cambiado."});
    EXPECT_EQ(saldo("García López"), "120");
}

} // namespace
