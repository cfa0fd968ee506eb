/*
 * Checks the printed text of a voucher, first on a port and then for a system printer. Compone
 * turns the voucher, the seller and the time into text wrapped to the ticket's width, and also
 * settles the destination; for a port, Imprime_Puerto then sends that text as bytes. Both steps
 * depend on settings files that the fixture writes before each test and that a test may overwrite
 * before composing.
 */
#include "pos/Vale_Ticket.h"

#include <gtest/gtest.h>

#include "pos_fixture.h"

namespace {

class ValeTicketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList conf = pos_test::confLines(QStringLiteral(" 2 "), QStringLiteral("LPT1 (Paralelo)"), QString(),
                                               QStringLiteral("Sin corte de papel"), QStringLiteral("Sin apertura de cajón"),
                                               QStringLiteral("Sin Visor"), QString());
        conf[22] = QStringLiteral(" 2 ");   // two extra line breaks
        m_carpetas.lines(QStringLiteral("ConfImpTicket.ini"), conf);
        m_carpetas.lines(QStringLiteral("CarTicket.ini"), {QStringLiteral(" 20 "), QStringLiteral(" 0 ")});
    }
    pos_test::PosFolders m_carpetas;
};

// On a port: company lines, "Vale  7", the date and time on one line of the ticket's 20 characters
// (its seconds left out), the customer wrapped at blanks, the closing message and
// k + 1 blank lines, byte for byte.
TEST_F(ValeTicketTest, EnUnPuertoByteAByte)
{
    const QString puerto = m_carpetas.file(QStringLiteral("lpt1.prn"));
    // Sends what is meant for LPT1 to a file; it has to stay in scope until the printing is done.
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    const Vales::Vale_Impreso v {QStringLiteral("7"), QStringLiteral("15/05/2025"), QString::fromUtf8("García López Martínez"),
                                 QStringLiteral("12.50")};
    const ValeTicket::Texto_Vale t = ValeTicket::Compone(v, QString(), QStringLiteral("Ana"), QTime(10, 30));
    EXPECT_FALSE(t.Impresora_Sistema);
    EXPECT_EQ(t.Finales, 2);
    QString error;
    ASSERT_TRUE(ValeTicket::Imprime_Puerto(t, QString(), &error)) << error.toStdString();
    // The literal is split after \x10 and before "a" because the next letter, E or a, is a
    // hexadecimal digit. "Cliente: García López" would take 21 characters, hence the break before
    // the surname.
    const QByteArray esperado = QByteArray("\x1bt\x10" "EMPRESA\r\n\r\nC.I.F.: B1\r\n\r\nVale  7\r\nF: 15/05/2025; 10:30\r\n\r\n"
                                           "Cliente: Garc\xED" "a\r\nL\xF3pez Mart\xED" "nez\r\nImporte: 12.50\r\n\r\nGRACIAS\r\n\r\n\r\n\r\n");
    EXPECT_EQ(testing_support::readFile(puerto), esperado);
}

TEST_F(ValeTicketTest, AnchoCortoVendedorYSinDatos)
{
    QStringList conf = pos_test::confLines(QStringLiteral(" 1 "), QStringLiteral("Caja"), QString(), QString(), QString(),
                                           QString(), QString());
    conf[1] = QStringLiteral("0");
    // Removing an entry moves the later ones up by one, so index 12 below is counted after the
    // removal.
    conf.removeAt(2);
    // The text before "^" introduces the seller's name, the text after it closes the voucher.
    conf[12] = QStringLiteral("Le atendió:^Vuelva pronto");
    m_carpetas.lines(QStringLiteral("ConfImpTicket.ini"), conf);
    m_carpetas.lines(QStringLiteral("CarTicket.ini"), {QStringLiteral(" 3 "), QStringLiteral(" 0 ")});
    const Vales::Vale_Impreso v {QStringLiteral("12"), QStringLiteral("01/06/2025"), QStringLiteral("Ana"), QStringLiteral("5.00")};
    const ValeTicket::Texto_Vale t = ValeTicket::Compone(v, QString(), QStringLiteral("Luis"), QTime(9, 5, 7));
    EXPECT_TRUE(t.Impresora_Sistema);
    EXPECT_EQ(t.Destino, "Caja");
    // Every line within the three characters: the longer ones broken, none cut.
    EXPECT_EQ(t.Texto, QStringLiteral("EMP\r\n\r\nVal\r\n12\r\nF:\r\n01/\r\n06/\r\n202\r\n5;\r\n09:\r\n05:\r\n07\r\n\r\nCli\r\nent\r\ne:\r\nAna\r\nImp\r\nort\r\ne:\r\n5.0\r\n0\r\n\r\nLe\r\nate\r\nndi\r\nó:\r\nLui\r\ns\r\n\r\nVue\r\nlva\r\npro\r\nnto"));
}

} // namespace
