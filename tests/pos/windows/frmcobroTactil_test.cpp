/*
 * Drives the payment window that ends a sale and checks three results: what the cashier reads on
 * it, what is sent to print, and what is stored in 2025.mdb. Each test builds the window from a
 * ticket plus its payment data, fills the rows by text, note, coin, pad or key, and then ends or
 * refuses the sale. Printing and the voucher picker are hooks set outside the window, so they must
 * be in place before a window needs them and be cleared after the test. Settings files, the active
 * currency and the seller's profile are likewise set before the window is built.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "platform/geometry.h"
#include "common/fixtures.h"
#include "platform/messages.h"
#include "pos/ConfTicket.h"
#include "pos/Ticket_Tactil.h"
#include "pos/tactil_fixture.h"
#include "pos/windows/frmcobroTactil.h"

using testing_support::click;
using testing_support::control;

namespace {

// The common sale is 2 x 2.50 + 1 x 1.20 = 6.20, and the amounts in most tests are worked out
// against it.
class frmcobroTactilTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        m_ticket = nuevo();
        linea(m_ticket, "A1", " Pan", 2, 2.5);
        linea(m_ticket, "B2", " Leche", 1, 1.2);
        // The window works from this text and not from the ticket's lines, so it is taken once
        // both lines are in. A test may replace it before building its window.
        m_datos.Total = m_ticket.Total_Texto;
        m_datos.Dependientes = {QStringLiteral("Ana"), QStringLiteral("Luis")};
        m_datos.Dependiente = QStringLiteral("Luis");
        m_datos.FPago = QStringLiteral("Efectivo");
        // Stands in for the printer and reports success. Each call leaves one entry, so a test can
        // count the copies and tell their kind.
        frmcobroTactil::Fija_Impresion([this](Tactil::Ticket&, double entregado, bool totales, QString* error) {
            m_impresos << QStringLiteral("%1|%2").arg(entregado).arg(totales);
            if (m_alImprimir)
                m_alImprimir();
            return true;
        });
    }
    void TearDown() override
    {
        // The hook holds pointers into this fixture or into a test's locals, so it must go before
        // they can be called after their end. The same holds for the voucher picker.
        frmcobroTactil::Fija_Impresion(nullptr);
        Vales::Instala_Selector_Vale(nullptr);
        TactilTest::TearDown();
    }
    // Rows count from 1: cash, card, then the methods added to FPago, and the voucher last. The
    // voucher is therefore row 3 with no added method, 4 with one and 7 with four.
    QLineEdit* fila(QWidget* w, int i) { return control<QLineEdit>(w, QStringLiteral("txtEntregado(%1)").arg(i)); }
    // Joins the caption and the amount, since the caption is what tells money missing ("Faltan:")
    // from money to give back ("Cambio:").
    QString cambio(QWidget* w)
    {
        return control<QLabel>(w, "Label4")->text() + u' ' + control<QLabel>(w, "lblCambio")->text();
    }
    // An empty result also reads as 0, because value(0) then gives an empty string.
    int tickets() { return filas("SELECT count(*) FROM GralTicket", "2025.mdb").value(0).toInt(); }

    Tactil::Ticket m_ticket;
    Tactil::Datos_Cobro m_datos;
    // Entries are "amount handed over|with totals", so "10|1" is a normal copy for 10 and "10|0"
    // one without totals.
    QStringList m_impresos;
    // Runs inside the print call, while the sale is still being ended. Left empty, it is skipped.
    std::function<void()> m_alImprimir;
};

TEST_F(frmcobroTactilTest, FilasBilletesTecladoYCambio)
{
    // The added method must be stored before the window is built, as the rows are made from the
    // table.
    ejecuta({"INSERT INTO FPago (Nombre, Banco) VALUES ('Bizum', 'Banco Norte')"});
    frmcobroTactil w(m_ticket, m_datos);
    EXPECT_EQ(w.windowTitle(), "Finalización de Venta");
    EXPECT_EQ(control<QLabel>(&w, "Label3(1)")->text(), "Efectivo :");
    EXPECT_EQ(control<QLabel>(&w, "Label3(2)")->text(), "Tarjeta :");
    EXPECT_EQ(control<QLabel>(&w, "Label3(4)")->text(), "Vale :");
    EXPECT_TRUE(fila(&w, 4)->isReadOnly());
    EXPECT_FALSE(fila(&w, 4)->isEnabled());   // no voucher picker yet
    EXPECT_EQ(control<QComboBox>(&w, "cmbDependiente")->currentText(), "Luis");
    EXPECT_EQ(w.width(), platform::twipsToPixels(13005));
    EXPECT_EQ(cambio(&w), "Faltan: 6.20");

    // Coins always go to the cash row, whichever row has the focus.
    w.show();
    // The focus is put on the card row so that the coins landing in row 1 prove they ignore it.
    // Three touches give 0.30, and the 5 note adds to that instead of replacing it.
    fila(&w, 2)->setFocus();
    for (int i = 0; i < 3; ++i)
        click(control<QPushButton>(&w, "pctMon(10)"));
    EXPECT_EQ(fila(&w, 1)->text(), "0.30");
    click(control<QPushButton>(&w, "pctBill(5)"));
    EXPECT_EQ(fila(&w, 1)->text(), "5.30");
    EXPECT_EQ(cambio(&w), "Faltan: 0.90");
    // The pad types into the row last focused.
    testing_support::focusEvent(fila(&w, 2), QEvent::FocusIn);
    // Key 10 is the decimal point, so the pad writes 0.895. With 5.30 in cash that makes 6.195,
    // half a cent under 6.20, and the window must take it as paid in full.
    for (int k : {0, 10, 8, 9, 5})
        click(control<QPushButton>(&w, QStringLiteral("cmdNumero(%1)").arg(k)));
    EXPECT_EQ(fila(&w, 2)->text(), "0.895");
    EXPECT_EQ(cambio(&w), "Cambio: 0.00");
    click(control<QPushButton>(&w, "cmdNumero(11)"));
    EXPECT_EQ(fila(&w, 2)->text(), "");
}

TEST_F(frmcobroTactilTest, CopiasRegaloYUnaSolaGrabacionAunqueLlegueOtroEnter)
{
    // The third line is the number of copies offered.
    escribe(QStringLiteral("boImprimeTicket.ini"), " 1 \r\n 0 \r\n3\r\n");
    frmcobroTactil w(m_ticket, m_datos);
    EXPECT_EQ(control<QComboBox>(&w, "cmbCopias")->currentText(), "3");
    control<QCheckBox>(&w, "chTiketRegalo")->setChecked(true);
    fila(&w, 1)->setText(QStringLiteral("10"));
    EXPECT_EQ(cambio(&w), "Cambio: 3.80");
    // A second Enter reaches the window from within each print, before the first one has finished
    // its work. The sale must still be stored once.
    m_alImprimir = [&w] { testing_support::key(&w, Qt::Key_Return); };
    testing_support::key(fila(&w, 1), Qt::Key_Return);
    EXPECT_TRUE(w.Finalizada());
    // Three normal copies come first, then the gift one without totals.
    EXPECT_EQ(m_impresos, (QStringList {"10|1", "10|1", "10|1", "10|0"}));
    EXPECT_EQ(tickets(), 1);
    // IPago1 keeps the 10 handed over, not the 6.20 due.
    EXPECT_EQ(filas("SELECT Vendedor, FPago1, IPago1 FROM GralTicket", "2025.mdb"), QStringList {"Luis|Efectivo|10"});
}

// A new shop's ticket is a simplified invoice: it shows the rate applied, the breakdown being on
// until the shop turns it off.
TEST_F(frmcobroTactilTest, ElTicketPorDefectoMuestraElTipoAplicado)
{
    QStringList textos;
    // Replaces the fixture's hook to keep the ticket's text as it stands at the moment of
    // printing.
    frmcobroTactil::Fija_Impresion([&textos](Tactil::Ticket& t, double entregado, bool totales, QString* error) {
        textos << Tactil::Texto_Ticket_No_Grafico(t, entregado, totales).Texto;
        return true;
    });
    frmcobroTactil w(m_ticket, m_datos);
    EXPECT_TRUE(control<QCheckBox>(&w, "chDesglose")->isChecked());
    fila(&w, 1)->setText(QStringLiteral("10"));
    testing_support::key(fila(&w, 1), Qt::Key_Return);
    ASSERT_TRUE(w.Finalizada());
    // Must stop here on a wrong count, since textos[0] is read next.
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("(21 %):"))) << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(QStringLiteral("BASE:"))) << textos[0].toStdString();
    EXPECT_EQ(filas("SELECT Desglose FROM GralTicket", "2025.mdb"), QStringList {"1"});
}

TEST_F(frmcobroTactilTest, CtrlOYF6AlSoltar)
{
    {
        frmcobroTactil w(m_ticket, m_datos);
        control<QCheckBox>(&w, "chImprimir")->setChecked(false);
        // Ctrl released before O: nothing but the letter typed, which is taken out again.
        const QString importe = QStringLiteral("6.20");
        fila(&w, 1)->setText(importe);
        testing_support::keyEvent(fila(&w, 1), QEvent::KeyPress, Qt::Key_Control);
        testing_support::keyEvent(fila(&w, 1), QEvent::KeyRelease, Qt::Key_Control);
        testing_support::key(fila(&w, 1), Qt::Key_O, QStringLiteral("o"));
        EXPECT_FALSE(w.Finalizada());
        fila(&w, 1)->setText(importe);
        // Ctrl is pressed and not released before the O, the one difference from the keys above,
        // and this time the sale ends.
        testing_support::keyEvent(fila(&w, 1), QEvent::KeyPress, Qt::Key_Control);
        testing_support::key(fila(&w, 1), Qt::Key_O, QStringLiteral("o"));
        EXPECT_TRUE(w.Finalizada());
    }
    // The first ticket is already stored, so F6 gets a ticket of its own, which makes the final
    // count 2.
    Tactil::Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 2.5);
    frmcobroTactil w(t, m_datos);
    control<QCheckBox>(&w, "chImprimir")->setChecked(false);
    fila(&w, 1)->setText(QStringLiteral("2.50"));
    // The key goes to a check box, not to an amount row: F6 works from there too, and acts on its
    // release.
    testing_support::keyEvent(control<QCheckBox>(&w, "chDesglose"), QEvent::KeyPress, Qt::Key_F6);
    EXPECT_FALSE(w.Finalizada());
    testing_support::keyEvent(control<QCheckBox>(&w, "chDesglose"), QEvent::KeyRelease, Qt::Key_F6);
    EXPECT_TRUE(w.Finalizada());
    EXPECT_EQ(tickets(), 2);
}

TEST_F(frmcobroTactilTest, CuatroFormasSeRechazanYLaVentanaSigue)
{
    ejecuta({"INSERT INTO FPago (Nombre, Banco) VALUES ('Bizum', 'Banco Norte')",
             "INSERT INTO FPago (Nombre, Banco) VALUES ('Cheque', 'Banco Norte')"});
    frmcobroTactil w(m_ticket, m_datos);
    // 4 x 2 = 8 covers the 6.20, so the number of methods is the sole reason to refuse.
    for (int i = 1; i <= 4; ++i)
        fila(&w, i)->setText(QStringLiteral("2"));
    // Must exist before the click, as it answers the notice that the click brings up.
    platform::MessageScript guion;
    guion.acceptNotices();
    click(control<QPushButton>(&w, "cmdOk"));
    EXPECT_EQ(guion.texts(), QStringList {cobroTactil::kMsgMasDeTresPagos});
    EXPECT_FALSE(w.Finalizada());
    EXPECT_TRUE(m_impresos.isEmpty());
    EXPECT_EQ(tickets(), 0);
    // The button has to stay, so that the cashier can correct the rows and try again.
    EXPECT_FALSE(control<QPushButton>(&w, "cmdOk")->isHidden());
}

TEST_F(frmcobroTactilTest, UnValeGuardadoNoAbreElSelectorYElElegidoSeCanjea)
{
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe) VALUES (5, 7, '20250301', 'X', 4)"}, "2025.mdb");
    int pedidos = 0;
    // Installed before the windows are built, because without a picker the voucher row is
    // disabled. The choice repeats the ID 5, number 7 and amount 4 of the stored voucher.
    Vales::Instala_Selector_Vale([&pedidos] {
        ++pedidos;
        return std::optional<Vales::Vale_Elegido>(Vales::Vale_Elegido {5, 2025, 7, 4});
    });
    // A payment already on the ticket fills its row on opening, and filling it that way must not
    // ask for a voucher.
    m_ticket.Cobro.Pon(1, QStringLiteral("Vale"), 3);
    {
        frmcobroTactil w(m_ticket, m_datos);
        EXPECT_EQ(fila(&w, 3)->text(), "3.00");
        EXPECT_EQ(pedidos, 0);
        testing_support::key(&w, Qt::Key_Escape);
    }
    m_ticket.Cobro.Limpia();
    frmcobroTactil w(m_ticket, m_datos);
    control<QCheckBox>(&w, "chImprimir")->setChecked(false);
    // The typed 1 just calls the picker. The row then takes the voucher's 4.00, and 2.20 in cash
    // completes the 6.20.
    testing_support::key(fila(&w, 3), Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(fila(&w, 3)->text(), "4.00");
    fila(&w, 1)->setText(QStringLiteral("2.20"));
    EXPECT_EQ(cambio(&w), "Cambio: 0.00");
    click(control<QPushButton>(&w, "cmdOk"));
    ASSERT_TRUE(w.Finalizada());
    EXPECT_EQ(filas("SELECT FEfecto FROM Vales", "2025.mdb"), QStringList {"20250515"});
    // The voucher was entered first, yet cash is FPago1: payments are stored in row order.
    EXPECT_EQ(filas("SELECT Pago, FPago1, FPago2, IPago2 FROM GralTicket", "2025.mdb"), QStringList {"1Mixto|Efectivo|Vale|4"});
}

TEST_F(frmcobroTactilTest, PesetasSinBilletesNiDecimales)
{
    Basico::Moneda_Activa = QStringLiteral("2");
    m_datos.Total = QStringLiteral("6190");
    frmcobroTactil w(m_ticket, m_datos);
    // Narrower than the 13005 twips of the window with notes.
    EXPECT_EQ(w.width(), platform::twipsToPixels(9780));
    fila(&w, 1)->setText(QStringLiteral("10000"));
    // 10000 - 6190 = 3810, worked out from the total given above and not from the ticket's 6.20.
    EXPECT_EQ(cambio(&w), "Cambio: 3810.00");
}

} // namespace

namespace {

// "apertura.ini" 1: the drawer opens with the window for a seller with the drawer right; for
// one without it, after the sale instead.
TEST_F(frmcobroTactilTest, ElCajonSeAbreAlMostrarseSoloConElDerecho)
{
    ConfTicket::Configuracion c = ConfTicket::Carga_Configuracion_Ticket(QStringLiteral("A"));
    c.Impresora.Apertura = ConfTicket::Apertura_Defecto;
    c.Impresora.Puerto_Cajon = QStringLiteral("LPT2 (Paralelo)");
    ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QStringLiteral("A"), c));
    escribe(QStringLiteral("apertura.ini"), " 1 \r\n");
    const QString cajon = m_carpeta.file(QStringLiteral("cajon.out"));
    // Sends the drawer's port to a file, so the file's existence shows that the drawer was opened.
    qputenv("VENDARO_PORT_LPT2", cajon.toLocal8Bit());
    const struct {
        const char* perfil;
        bool alAbrir;
    } casos[] = {{"11011111111", false}, {"", true}};
    for (const auto& caso : casos) {
        Basico::Perfil_Actual = QString::fromLatin1(caso.perfil);
        QFile::remove(cajon);
        Tactil::Ticket t = nuevo();
        linea(t, "A1", " Pan", 1, 2.5);
        frmcobroTactil w(t, m_datos);
        EXPECT_TRUE(control<QCheckBox>(&w, "chCajon")->isChecked());
        EXPECT_EQ(QFile::exists(cajon), caso.alAbrir) << caso.perfil;
        // Removed again so that the check after the sale sees that opening alone. Each seller gets
        // one opening per sale, never both.
        QFile::remove(cajon);
        control<QCheckBox>(&w, "chImprimir")->setChecked(false);
        fila(&w, 1)->setText(QStringLiteral("2.50"));
        click(control<QPushButton>(&w, "cmdOk"));
        ASSERT_TRUE(w.Finalizada());
        EXPECT_EQ(QFile::exists(cajon), !caso.alAbrir) << caso.perfil;
    }
    qunsetenv("VENDARO_PORT_LPT2");
    // Opening the window and selling must leave the setting as it was, spaces included.
    EXPECT_EQ(testing_support::readFile(m_carpeta.file(QStringLiteral("apertura.ini"))), QByteArray(" 1 \r\n"));
}

} // namespace

namespace {

// Six methods and the voucher: four rows fit, the arrows page through the rest.
TEST_F(frmcobroTactilTest, LasFlechasPasanLasFormasDePago)
{
    ejecuta({"INSERT INTO FPago (Nombre, Banco) VALUES ('F3', 'B')", "INSERT INTO FPago (Nombre, Banco) VALUES ('F4', 'B')",
             "INSERT INTO FPago (Nombre, Banco) VALUES ('F5', 'B')", "INSERT INTO FPago (Nombre, Banco) VALUES ('F6', 'B')"});
    frmcobroTactil w(m_ticket, m_datos);
    EXPECT_EQ(control<QLabel>(&w, "Label3(7)")->text(), "Vale :");
    auto* viewport = control<QWidget>(&w, "Picture2");
    auto* filasPanel = control<QWidget>(&w, "Picture3");
    EXPECT_EQ(viewport->height(), platform::twipsToPixels(2860));
    auto* abajo = control<QPushButton>(&w, "cmdFlecha(1)");
    auto* arriba = control<QPushButton>(&w, "cmdFlecha(0)");
    // isHidden() is used because the window is never shown here, and isVisible() would be false
    // for both arrows.
    EXPECT_FALSE(abajo->isHidden());
    EXPECT_TRUE(arriba->isHidden());
    click(abajo);
    // A touch moves the panel by one whole page of four rows. The second page holds rows 5 to 7,
    // so there is nothing further down and that arrow goes.
    EXPECT_EQ(filasPanel->y(), -viewport->height());
    EXPECT_TRUE(abajo->isHidden());
    EXPECT_FALSE(arriba->isHidden());
    click(arriba);
    EXPECT_EQ(filasPanel->y(), 0);
    EXPECT_TRUE(arriba->isHidden());
    EXPECT_FALSE(abajo->isHidden());
}

} // namespace
