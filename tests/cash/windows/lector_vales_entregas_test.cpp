// The vouchers window of a till return and the payment on account, on a busy machine (each key
// handled 300 ms after it was made): a scan of 5 or 13 digits, from 5 ms to 3 s after the window
// showed, types no customer nor amount, its Enter accepts nothing and asks nothing, and it is
// told once.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmEntregas.h"
#include "cash/windows/frmVales.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

const qint64 kOcupado = 300;
const qint64 kTras[] = {5, 50, 150, 400, 700, 1500, 3000};
const char* const kLecturas[] = {"10015", "8412345678905"};

class LectorValesEntregasTest : public ClientesTest {
protected:
    // A failed ASSERT leaves the payment window open, since the delete at the end of the loop is
    // skipped; it is removed here so the next test does not find it.
    void TearDown() override
    {
        if (frmEntregas::Abierta())
            delete frmEntregas::Abierta();
        flushDeletes();
    }
};

TEST_F(LectorValesEntregasTest, UnaLecturaNoEsElClienteDelVale)
{
    for (const char* lectura : kLecturas) {
        SCOPED_TRACE(lectura);
        for (const qint64 tras : kTras) {
            SCOPED_TRACE(tras);
            int grabados = 0;
            // The save would succeed, so a scan's Enter that accepted the voucher would both raise
            // the count and close the window.
            const Vales::Graba_Con_Vale graba = [&](const Vales::Vale_Nuevo&) -> std::optional<Vales::Vale_Grabado> {
                ++grabados;
                return Vales::Vale_Grabado {1, 1, 2025};
            };
            // Clock and counter are new for each delay, so told() counts the notices of one scan
            // alone.
            KeyClockForTest reloj;
            DropsToldForTest contados;
            QString cliente, importe;
            bool abierta = false;
            ModalAction accion([&](QWidget* d) {
                giveKeyboard(d);
                // The focus is put where stray digits would do harm: they would become the
                // customer's name.
                control<QComboBox>(d, "cmbCliente")->setFocus();
                ScannerKeys(reloj, QString::fromLatin1(lectura), tras, 3, kOcupado).deliver();
                QCoreApplication::processEvents();
                // State is copied out while the window still exists; the checks run after Entrar
                // has returned.
                abierta = d->isVisible();
                cliente = control<QComboBox>(d, "cmbCliente")->currentText();
                importe = control<QLineEdit>(d, "txtImporte")->text();
                click(control<QPushButton>(d, "Command7"));
            });
            EXPECT_FALSE(frmVales::Entrar(-1, 2025, 7.25, QString(), 2, graba));
            ASSERT_TRUE(accion.ran());
            EXPECT_TRUE(abierta) << "accepted by the scan";
            EXPECT_EQ(cliente, "");
            // Still the amount the window opened with, so no digit reached it.
            EXPECT_EQ(importe, "7.25");
            EXPECT_EQ(grabados, 0);
            EXPECT_EQ(contados.told(), 1);
        }
    }
}

TEST_F(LectorValesEntregasTest, UnaLecturaNoEsUnaEntregaACuenta)
{
    for (const char* lectura : kLecturas) {
        SCOPED_TRACE(lectura);
        for (const qint64 tras : kTras) {
            SCOPED_TRACE(tras);
            // This window does not block: Entrar returns it at once, so the scan is delivered
            // directly, without a ModalAction.
            frmEntregas* w = frmEntregas::Entrar(-1, 2025);
            ASSERT_TRUE(w);
            giveKeyboard(w);
            auto* clientes = control<QComboBox>(w, "cmbClientes");
            // Emptied first, so text found after the scan can only have come from the scan.
            clientes->setEditText(QString());
            clientes->setFocus();
            KeyClockForTest reloj;
            DropsToldForTest contados;
            ScannerKeys(reloj, QString::fromLatin1(lectura), tras, 3, kOcupado).deliver();
            QCoreApplication::processEvents();
            EXPECT_EQ(clientes->currentText(), "");
            EXPECT_EQ(control<QLineEdit>(w, "txtImporte")->text(), "");
            EXPECT_EQ(contados.told(), 1);
            EXPECT_EQ(frmEntregas::Abierta(), w) << "closed by the scan";
            // Deleted and flushed before the next delay, so that Entrar starts from a new window
            // and not this one.
            delete w;
            flushDeletes();
        }
    }
    // Checked once at the end, for both scans at all seven delays: not one of the 14 stored a
    // payment.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Movimientos", "2025.mdb"), QStringList {"0"});
}

} // namespace
