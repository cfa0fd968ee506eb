#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmArqueo.h"
#include "common/window_driver.h"
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"

using namespace testing_support;

namespace {

class frmArqueoTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
    }
    void TearDown() override { Basico::Moneda_Activa = m_moneda; }
    QString m_moneda;
};

TEST_F(frmArqueoTest, CuentaYDescuadre)
{
    frmArqueo w(15050);
    const auto texto = [&](const char* n) { return control<QLabel>(&w, n)->text(); };
    EXPECT_EQ(texto("lblTotal"), "150.50 ");
    EXPECT_EQ(texto("lblCaja"), "0.00 ");
    EXPECT_EQ(texto("lblDescuadre"), "-150.50 ");
    // One 50 note and five 20-cent coins: 51.00.
    control<QLineEdit>(&w, "txtBill(50)")->setText("1");
    control<QLineEdit>(&w, "txtMon(20)")->setText("5");
    EXPECT_EQ(texto("lblCaja"), "51.00 ");
    // The keypad on a box showing 0, then +; the picture of the 20 note three times.
    control<QLineEdit>(&w, "txtMon(100)")->setFocus();
    click(control<QPushButton>(&w, "cmdNumero(3)"));
    click(control<QPushButton>(&w, "cmdNumero(2)"));
    EXPECT_EQ(control<QLineEdit>(&w, "txtMon(100)")->text(), "32");
    for (int i = 0; i < 3; ++i)
        click(control<QPushButton>(&w, "pctBill(20)"));
    EXPECT_EQ(control<QLineEdit>(&w, "txtBill(20)")->text(), "3");
    // 51 + 32 + 60 = 143: 7.50 missing.
    EXPECT_EQ(texto("lblDescuadre"), "-7.50 ");
    control<QLineEdit>(&w, "txtBill(5)")->setText("2,5");
    EXPECT_EQ(texto("lblDescuadre"), "5.00 ");
}

} // namespace
