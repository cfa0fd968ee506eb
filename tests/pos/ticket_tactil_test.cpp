#include <gtest/gtest.h>

#include "common/golden.h"
#include "pos/Ticket_Tactil.h"
#include "pos/ticket_fixture.h"
#include "pos/ticket_tactil_fixture.h"

using pos_test::lineasTexto;
using pos_test::ticketTactil;
using pos_test::TicketFolders;

namespace {

TEST(TicketTactil, TextTicketOnTheSeriesPortIsByteExact)
{
    TicketFolders f;
    pos_test::PseudoTerminal lpt1("VENDARO_PORT_LPT1");
    ASSERT_TRUE(lpt1.ok());
    f.lines(QStringLiteral("ConfImpTicketA.ini"), TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("LPT1 (Paralelo)")));
    Tactil::Ticket t = ticketTactil();
    QString error;
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, 20, true), &error)) << error.toStdString();
    const QByteArray esperado = testing_support::readFile(testing_support::testData(QStringLiteral("ticket_tactil.prn")));
    const QByteArray escrito = lpt1.read();
    EXPECT_EQ(escrito, esperado);
}

} // namespace
