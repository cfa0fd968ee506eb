/*
 * Builds touch tickets in memory, turns them into printer text and checks the result either as
 * bytes read back from a port or as separate lines. The fixture folder supplies the series'
 * settings, and the tests rewrite single settings files before composing again, so a file has to
 * be in place before the call that should see it. Composing takes the amount handed over and a
 * flag that is false for a gift ticket, and it can write to the ticket passed in.
 */
#include <gtest/gtest.h>

#include "common/golden.h"
#include "platform/clock.h"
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
    // The expected ticket is compared as raw bytes, so control sequences and line endings count as
    // well as the visible text.
    const QByteArray esperado = testing_support::readFile(testing_support::testData(QStringLiteral("ticket_tactil.prn")));
    const QByteArray escrito = lpt1.read();
    EXPECT_EQ(escrito, esperado);
}

TEST(TicketTactil, BreakdownGiftTicketAndTimeOfAnUnsavedTicket)
{
    TicketFolders f;
    // 18:42 differs from the 09:15 stored in the ticket, so the printed time shows which of the
    // two was used.
    testing_support::FixedClock reloj(QDateTime(QDate(2026, 12, 12), QTime(18, 42)));
    // A seller caption of blanks: no seller line, the message all the same; a printer of the system.
    QStringList conf = TicketFolders::conf(QStringLiteral(" 1 "), QStringLiteral("Caja"));
    // The text before the ^ is the seller's caption and the text after it the closing message.
    conf[14] = QStringLiteral("  ^GRACIAS POR SU VISITA");
    // A footer that does not say the tax is included.
    conf[15] = QStringLiteral("PRECIOS EN EUROS");
    f.lines(QStringLiteral("ConfImpTicketA.ini"), conf);
    // The default series now differs from the ticket's: the settings still come from series A,
    // while the output series reported is B.
    f.lines(QStringLiteral("Serie_Def.ini"), {QStringLiteral("B")});
    Tactil::Ticket t = ticketTactil();
    // An ID of -1 marks the ticket as unsaved, and composing then replaces its stored time with
    // the clock's.
    t.ID = -1;
    t.Desglose = 1;
    const Universal::Salida_Texto_Ticket s = Tactil::Texto_Ticket_No_Grafico(t, 0, true);
    EXPECT_EQ(t.Hora_Ticket, QStringLiteral("18:42"));
    EXPECT_TRUE(s.Impresora_Windows);
    EXPECT_EQ(s.Destino, QStringLiteral("Caja"));
    EXPECT_EQ(s.Serie_Salida, QStringLiteral("B"));
    const QStringList l = lineasTexto(s.Texto);
    EXPECT_TRUE(l.contains(QStringLiteral("Fecha: 12/12/2026; 18:42")));
    // Line amounts without tax; the note with tax.
    // A name longer than its column prints whole, its units and amount on the next line.
    const qsizetype calcetines = l.indexOf(QStringLiteral("Calcetines de lana"));
    ASSERT_GE(calcetines, 0);
    EXPECT_EQ(l.value(calcetines + 1), QStringLiteral("                       2    1.79"));
    EXPECT_TRUE(l.contains(QStringLiteral("   (Dto.: 2.40 - 10 % = 2.16)")));
    const qsizetype base = l.indexOf(QStringLiteral("BASE (21%):                 1.79"));
    ASSERT_GE(base, 0);
    // Tax is taken out of the charged amounts: 2.16 / 1.21 gives 1.79 and leaves 0.37, 11.00 /
    // 1.10 gives 10.00 and leaves 1.00. The four add up to the 13.16 charged.
    EXPECT_EQ(l.mid(base, 5), (QStringList {QStringLiteral("BASE (21%):                 1.79"),
                                            QStringLiteral("BASE (10%):                10.00"),
                                            QStringLiteral("IVA(21 %):                  0.37"),
                                            QStringLiteral("IVA(10 %):                  1.00"),
                                            QStringLiteral("TOTAL:                     13.16")}));
    // Nothing handed over: no payments or change.
    EXPECT_FALSE(l.contains(QStringLiteral("Entregado:")));
    EXPECT_FALSE(s.Texto.contains(QStringLiteral("Ana")));
    // On a printer of the system the feed lines carry no dot.
    EXPECT_TRUE(s.Texto.endsWith(QStringLiteral("GRACIAS POR SU VISITA\r\nPRECIOS EN EUROS\r\n\r\n\r\n")));

    // Under "IVA INCLUIDO" the lines show what was charged, the breakdown the same.
    conf[15] = QStringLiteral("IVA INCLUIDO");
    f.lines(QStringLiteral("ConfImpTicketA.ini"), conf);
    const QStringList conIva = lineasTexto(Tactil::Texto_Ticket_No_Grafico(t, 0, true).Texto);
    EXPECT_EQ(conIva.value(conIva.indexOf(QStringLiteral("Calcetines de lana")) + 1), QStringLiteral("                       2    2.16"));
    // At 15 characters this name just fills its column, so units and amount stay on its line; the
    // 18 of "Calcetines de lana" do not fit.
    EXPECT_TRUE(conIva.contains(QStringLiteral("Libro de cocina        1   11.00")));
    EXPECT_EQ(conIva.mid(conIva.indexOf(QStringLiteral("BASE (21%):                 1.79")), 5), l.mid(base, 5));

    // A gift ticket drops amounts, total and payment even though 20 is handed over; three blank
    // lines separate the articles from the message.
    const QStringList regalo = lineasTexto(Tactil::Texto_Ticket_No_Grafico(t, 20, false).Texto);
    const qsizetype cab = regalo.indexOf(QStringLiteral("Descripción    |Cantidad|"));
    ASSERT_GE(cab, 0);
    EXPECT_EQ(regalo.mid(cab + 1, 6), (QStringList {QStringLiteral("Calcetines de lana"), QStringLiteral("                       2"),
                                                    QStringLiteral("Libro de cocina        1"), QString(), QString(), QString()}));
    EXPECT_EQ(regalo.value(cab + 7), QStringLiteral("GRACIAS POR SU VISITA"));
}

TEST(TicketTactil, ExtendedConceptsAndAnEmptyTicket)
{
    TicketFolders f;
    f.lines(QStringLiteral("ConfConcA.ini"), {QStringLiteral(" 2 ")});
    Tactil::Ticket t = ticketTactil();
    QStringList l = lineasTexto(Tactil::Texto_Ticket_No_Grafico(t, 20, true).Texto);
    EXPECT_TRUE(l.contains(QStringLiteral("8400001 Calcetines de lana")));
    EXPECT_TRUE(l.contains(QStringLiteral("          1.20 x       2    2.16")));
    // Without prices the x and the units keep their columns, the price being replaced by blanks.
    l = lineasTexto(Tactil::Texto_Ticket_No_Grafico(t, 20, false).Texto);
    EXPECT_TRUE(l.contains(QString(15, u' ') + QStringLiteral("x       2")));

    Tactil::Ticket vacio = ticketTactil();
    // The line vectors still hold two articles, so the count alone decides what prints. The total
    // comes from the ticket's own text and stays at 13.16.
    vacio.Num_Lineas = 0;
    vacio.Cliente.clear();
    l = lineasTexto(Tactil::Texto_Ticket_No_Grafico(vacio, 0, true).Texto);
    EXPECT_EQ(l.mid(0, 3), (QStringList {QString(), QString(), QStringLiteral("MODAS VENDARO, S.L.")}));
    const qsizetype cab = l.indexOf(QStringLiteral("Descripción    |Cantidad|Importe"));
    ASSERT_GE(cab, 0);
    EXPECT_EQ(l.mid(cab + 1, 2), (QStringList {QString(), QStringLiteral("TOTAL:                     13.16")}));
}

} // namespace
