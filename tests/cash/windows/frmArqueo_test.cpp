/*
 * Drives the cash count window through its controls and checks the figures it derives from the
 * boxes: the cash counted and its difference from the expected total. The one test keeps a single
 * running count, so each expected sum includes the valid counts entered before it. The fixture
 * sets the active currency for the test and puts the old one back afterwards.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmArqueo.h"
#include "common/window_driver.h"
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"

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
    // The total is passed in cents: 15050 shows as 150.50, and with nothing counted yet the whole
    // of it is missing, hence -150.50.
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
    control<QLineEdit>(&w, "txtBill(5)")->setText("2");
    EXPECT_EQ(texto("lblDescuadre"), "2.50 ");
    // A box that holds no whole count from 0 leaves the totals blank and is told when left;
    // 1e17 notes of 500 never overflow.
    auto* caja = control<QLineEdit>(&w, "txtBill(500)");
    for (const char* mal : {"2,5", "-4", "1e308", "100000", "100000000000000000"}) {
        SCOPED_TRACE(mal);
        caja->setText(QString::fromLatin1(mal));
        EXPECT_EQ(texto("lblCaja"), "");
        EXPECT_EQ(texto("lblDescuadre"), "");
        platform::MessageScript guion;
        guion.acceptNotices();
        focusEvent(caja, QEvent::FocusOut);
        EXPECT_EQ(guion.texts(), QStringList {"«Billetes de 500» ha de ser un número entero de 0 a 99.999."});
        EXPECT_EQ(caja->text(), QString::fromLatin1(mal));
    }
    // The highest count a box takes: 99999 x 500 = 49999500, plus the 153.00 already counted,
    // gives 49999653.00.
    caja->setText("99999");
    EXPECT_EQ(texto("lblCaja"), "49999653.00 ");
    // At the limit one more click on the note adds nothing.
    click(control<QPushButton>(&w, "pctBill(500)"));
    EXPECT_EQ(caja->text(), "99999");
    control<QLineEdit>(&w, "txtMon(1)")->setFocus();
    click(control<QPushButton>(&w, "cmdNumero(13)"));
    EXPECT_EQ(control<QLineEdit>(&w, "txtMon(1)")->text(), "0");
}

} // namespace
