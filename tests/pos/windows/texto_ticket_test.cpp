/*
 * Sends plain ticket text through the printout hook and compares what arrives at a port or on a
 * recorded printer. The fixture fills the global slot Basico::Impresora_Ticket(), and each test
 * writes the series settings with serie() before printing, since those settings decide the
 * destination. The slot outlives the test, so the destructor puts the former value back.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/impresion_ticket.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "pos/pos_fixture.h"
#include "pos/windows/texto_ticket.h"

using pos_test::confLines;
using pos_test::PosFolders;

namespace {

// The ticket printout installed as main() does, taken out again at the end.
class TextoTicketTest : public ::testing::Test {
protected:
    // The initializer list copies the former hook before the body replaces it.
    TextoTicketTest()
        : m_antes(Basico::Impresora_Ticket())
    {
        Universal::Instala_Impresion_Ticket();
        testing_support::writeFile(f.file(QStringLiteral("CarTicket.ini")), " 40 \r\n 1 \r\n");
    }
    ~TextoTicketTest() override { Basico::Impresora_Ticket() = m_antes; }
    void serie(const QString& opcion, const QString& impresora)
    {
        f.lines(QStringLiteral("ConfImpTicket.ini"),
                confLines(opcion, impresora, QStringLiteral("chr(27) + chr(64)"), ConfTicket::Sin_Corte,
                          ConfTicket::Sin_Apertura, QString()));
    }
    PosFolders f;

private:
    Basico::Impresion_Ticket m_antes;
};

TEST_F(TextoTicketTest, CabeceraDeLaEmpresaYSalidaPorPuerto)
{
    pos_test::PseudoTerminal com3 {"VENDARO_PORT_COM3"};
    ASSERT_TRUE(com3.ok());
    serie(QStringLiteral(" 2 "), QStringLiteral("COM3 (Serie 3)"));
    EXPECT_EQ(Basico::Nombre_Empresa_Ticket(), QStringLiteral("EMPRESA"));
    EXPECT_EQ(Basico::Datos_Empresa_Ticket(), QStringLiteral("C.I.F.: B1\r\n"));
    QString error;
    EXPECT_TRUE(Basico::Imprime_Texto_Ticket(QStringLiteral("AB\r\n\r\nCD\r\n"), &error)) << error.toStdString();
    // Empty text after the last line break counts as a line too, so three breaks give four lines,
    // each with a leading blank: " AB", " ", " CD" and " ". The blank after \x10 also ends the
    // hexadecimal escape, which would otherwise take in the A and the B.
    EXPECT_EQ(com3.read(), QByteArray("\x1b@\x1bt\x10 AB\r\n \r\n CD\r\n \r\n"));
}

TEST_F(TextoTicketTest, ImpresoraDelSistemaOPuertoQueFalla)
{
    serie(QStringLiteral(" 1 "), QStringLiteral("NoExiste"));
    {
        platform::PrintRecording grabacion;
        EXPECT_TRUE(Basico::Imprime_Texto_Ticket(QStringLiteral("AB\r\nCD\r\n")));
        EXPECT_EQ(grabacion.texts(), (QStringList {QStringLiteral(" AB"), QStringLiteral(" CD"), QStringLiteral(" ")}));
        EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
    }
    // A port setting without a port: told, not taken as printed.
    serie(QStringLiteral(" 2 "), QString());
    QString error;
    EXPECT_FALSE(Basico::Imprime_Texto_Ticket(QStringLiteral("AB\r\n"), &error));
    EXPECT_EQ(error, QStringLiteral("El puerto \"\" no es válido."));
}

} // namespace
