/*
 * Draws desk tickets on a recording printer and checks the font, place and order of their texts,
 * the tax breakdown against the calculated totals, and the choice between drawing and plain text.
 * Settings files are written into the test folders before the print that needs them, because they
 * decide fonts, logo and port. The texts are copied out of the recording in drawing order, which
 * lets a caption be tied to the amount after it. Settings held globally, such as the cut wait and
 * the print hook, are put back at the end of the test that changes them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/ticket_fixture.h"
#include "pos/windows/ticket_escritorio.h"

using pos_test::documentoTicket;
using pos_test::TicketFolders;
using platform::PrintedItem;

namespace {

// Twips per centimetre: 1440 to the inch over 2.54 cm, about 566.93.
constexpr double kTwipsCm = 1440 / 2.54;

// A series drawing graphic tickets: element e in the font "Elemento e", size 9, nothing bold;
// a logo 3 x 2 cm, 1 cm from the left edge.
void preparaGrafico(const TicketFolders& f)
{
    QStringList fuentes {QStringLiteral(" 1 ")};
    for (int e = 1; e <= 13; ++e)
        fuentes << QStringLiteral(" 0 ") << QStringLiteral(" 0 ") << QStringLiteral("Elemento %1").arg(e)
                << QStringLiteral("9") << QStringLiteral(" 0 ");
    f.lines(QStringLiteral("Fuentes_TicketA.ini"), fuentes);
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(f.file(QStringLiteral("logo.png"))));
    f.lines(QStringLiteral("LogoTicketA.ini"), {QStringLiteral("logo.png"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")});
}

// Pictures are dropped and the texts copied in the order recorded. busca() returns pointers into
// such a vector, so keep it in a variable while they are in use.
std::vector<PrintedItem> textos(const platform::PrintRecording& r)
{
    std::vector<PrintedItem> v;
    for (const PrintedItem& i : r.items())
        if (i.kind == PrintedItem::Kind::Text)
            v.push_back(i);
    return v;
}

const PrintedItem* busca(const std::vector<PrintedItem>& v, const QString& texto)
{
    for (const PrintedItem& i : v)
        if (i.text.trimmed() == texto)
            return &i;
    return nullptr;
}

// Has to build the same names preparaGrafico() writes to the fonts file.
QString elemento(int e)
{
    return QStringLiteral("Elemento %1").arg(e);
}

TEST(TicketGrafico, DeskTicketDrawsEachElementInItsFontAndAmountsToTheRightEdge)
{
    TicketFolders f;
    preparaGrafico(f);
    f.lines(QStringLiteral("Conf_Fidelizacion.ini"), {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral(" 1 "), QStringLiteral(" 1 ")});
    platform::PrintRecording r;
    const QString antes = r.printer().deviceName();
    // A named variable, because the call writes to it: the printer name goes in and comes back
    // empty.
    QString impresora = QStringLiteral("NoInstalada");
    Universal::Imprimir_Ticket_Grafico(documentoTicket(), impresora, false, true);
    EXPECT_EQ(r.printer().documentsEnded(), 1);
    EXPECT_EQ(r.printer().deviceName(), antes);
    EXPECT_EQ(r.printer().scaleMode(), platform::PrintScale::Twips);
    EXPECT_EQ(impresora, QString());   // the series prints to a port

    // The logo at 1 cm, the text from its height down.
    ASSERT_FALSE(r.items().empty());
    EXPECT_EQ(r.items().front().kind, PrintedItem::Kind::Picture);
    EXPECT_NEAR(r.items().front().x, 1 * kTwipsCm, 1);
    const auto t = textos(r);
    ASSERT_GT(t.size(), 10u);
    // The logo is 2 cm high, so the first text starts at about 1133.86 twips.
    EXPECT_NEAR(t.front().y, 2 * kTwipsCm, 1);

    // Titles of number, date and columns are bold although the settings ask for none; the captions
    // of the totals keep the setting.
    const struct {
        const char* texto;
        int elemento;
        bool negrita;
    } casos[] = {
        {"MODAS VENDARO, S.L.", 1, false}, {"C.I.F.: B18000000", 2, false}, {"N. Ticket:", 3, true},
        {"15 A", 3, false}, {"Fecha:", 4, true}, {"12/12/2026; 10:30", 4, false},
        {"García López", 2, false}, {"12345678Z", 2, false}, {"18001-Granada", 2, false},
        {"Descripción", 5, true}, {"|Cantidad", 5, true}, {"|Importe", 5, true},
        {"Camiseta algodón", 6, false}, {"Nº: L-778", 6, false}, {"TOTAL:", 9, false},
        {"BASE (21%):", 9, false}, {"IVA(10 %):", 9, false}, {"Total a pagar:", 9, false},
        {"Efectivo Entregado:", 10, false}, {"Cambio:", 11, false}, {"Ana", 12, false},
        {"GRACIAS POR SU VISITA", 13, false}, {"Puntos acumulados: 40.50", 13, false},
    };
    for (const auto& c : casos) {
        const PrintedItem* i = busca(t, QString::fromUtf8(c.texto));
        ASSERT_TRUE(i) << c.texto;
        EXPECT_EQ(i->font.name, elemento(c.elemento)) << c.texto;
        EXPECT_EQ(i->font.bold, c.negrita) << c.texto;
    }
    // Title and number share a line, the number after the title.
    EXPECT_NEAR(busca(t, QStringLiteral("N. Ticket:"))->y, busca(t, QStringLiteral("15 A"))->y, 0.01);
    EXPECT_GT(busca(t, QStringLiteral("15 A"))->x, busca(t, QStringLiteral("N. Ticket:"))->x2);

    // Amounts end at margin plus width within one blank; the discount spread over the rates.
    const double derecha = busca(t, QStringLiteral("207.90"))->x2;
    // The discount of 23.10 is a tenth of 231.00 and comes off both rates: each base falls from
    // 100.00 to 90.00, and 90.00 + 18.90 + 90.00 + 9.00 = 207.90. Paying 220.00 leaves 12.10.
    for (const char* importe : {"231.00", "90.00", "18.90", "9.00", "23.10", "220.00", "12.10"}) {
        const PrintedItem* i = busca(t, QString::fromLatin1(importe));
        ASSERT_TRUE(i) << importe;
        EXPECT_NEAR(i->x2, derecha, (i->x2 - i->x) / i->text.size() + 1) << importe;
        // Finds the amount by address and takes the height of the text recorded just before it,
        // its caption. The first text has no predecessor, so an amount must not open the ticket;
        // -1 stands for not found.
        EXPECT_NEAR(i->y, [&] {
            for (auto it = t.begin(); it != t.end(); ++it)
                if (&*it == i)
                    return (it - 1)->y;
            return -1.0;
        }(), 0.01) << importe;
    }
    EXPECT_EQ(busca(t, QStringLiteral("90.00"))->font.name, elemento(9));
    // The loyalty lines come inside the ticket, before its end.
    EXPECT_EQ(t.back().text, QStringLiteral("."));
    EXPECT_LT(busca(t, QStringLiteral("Puntos acumulados: 40.50"))->y, t.back().y);

    // Order of the blocks down the page.
    const QStringList orden {QStringLiteral("MODAS VENDARO, S.L."), QStringLiteral("Fecha:"), QStringLiteral("García López"),
                             QStringLiteral("Descripción"), QStringLiteral("Camiseta algodón"), QStringLiteral("TOTAL:"),
                             QStringLiteral("Cambio:"), QStringLiteral("Ana"), QStringLiteral("GRACIAS POR SU VISITA")};
    // The pointers are used unchecked because the loop over casos has already asserted that each
    // of these nine texts exists.
    for (qsizetype k = 1; k < orden.size(); ++k)
        EXPECT_LT(busca(t, orden[k - 1])->y, busca(t, orden[k])->y) << orden[k].toStdString();
}

TEST(TicketGrafico, DeskBreakdownAgreesWithTheDocumentTotals)
{
    TicketFolders f;
    preparaGrafico(f);
    platform::PrintRecording r;
    QString impresora;
    const Universal::Documento_Ticket d = pos_test::documentoRecargo();
    Universal::Imprimir_Ticket_Grafico(d, impresora, false, true);
    QStringList impresos;
    for (const PrintedItem& i : textos(r))
        impresos << i.text.trimmed();
    const qsizetype total = impresos.indexOf(QStringLiteral("TOTAL:"));
    ASSERT_GE(total, 0);
    // Caption and amount per line: the figures of the document totals for the same lines.
    const Universal::Totales t = Universal::Calcula_Totales(Universal::Datos_Desglose(d));
    ASSERT_EQ(t.Tasas.size(), 2u);
    const auto importe = [](double v) { return QString::number(v, 'f', 2); };
    // Nine captions with nine amounts make 18 texts, starting at "TOTAL:". The last amount follows
    // from the first and the discount: 183.60 - 20.00 = 163.60.
    EXPECT_EQ(impresos.mid(total, 18),
              (QStringList {QStringLiteral("TOTAL:"), QStringLiteral("183.60"),
                            QStringLiteral("BASE (21%):"), importe(t.Tasas[0].Base), QStringLiteral("BASE (10%):"),
                            importe(t.Tasas[1].Base), QStringLiteral("IVA(21 %):"), importe(t.Tasas[0].Iva),
                            QStringLiteral("IVA(10 %):"), importe(t.Tasas[1].Iva), QStringLiteral("R.E.(5.2 %):"),
                            importe(t.Tasas[0].Recargo), QStringLiteral("R.E.(1.4 %):"), importe(t.Tasas[1].Recargo),
                            QStringLiteral("Descuento Promoción:"), QStringLiteral("20.00"), QStringLiteral("Total a pagar:"),
                            QStringLiteral("163.60")}));
    // Fixed figures as well: the comparison above would still hold if drawing and calculation were
    // wrong in the same way.
    EXPECT_EQ(importe(t.Tasas[0].Base), QStringLiteral("89.10"));
    EXPECT_EQ(importe(t.Tasas[1].Recargo), QStringLiteral("0.64"));
}

TEST(TicketGrafico, GiftTicketHasNoAmounts)
{
    TicketFolders f;
    preparaGrafico(f);
    platform::PrintRecording r;
    QString impresora;
    Universal::Imprimir_Ticket_Grafico(documentoTicket(), impresora, false, false);
    const QStringList textosImpresos = r.texts();
    // A digit, a dot and a digit make an amount, as in 2.16. The feed line "." and "C.I.F.:
    // B18000000" have dots but no digit on both sides, so they pass.
    for (const QString& texto : textosImpresos)
        EXPECT_FALSE(texto.contains(u'.') && texto.trimmed() != QLatin1String(".") && texto.contains(QRegularExpression(QStringLiteral("\\d\\.\\d"))))
            << texto.toStdString();
    EXPECT_TRUE(textosImpresos.contains(QStringLiteral("|Cantidad")));
    EXPECT_FALSE(textosImpresos.contains(QStringLiteral("|Importe")));
    EXPECT_FALSE(textosImpresos.contains(QStringLiteral("TOTAL:")));
    EXPECT_TRUE(textosImpresos.contains(QStringLiteral("GRACIAS POR SU VISITA")));
}

TEST(TicketGrafico, DeskPrintingChoosesGraphicOrTextBySeriesAndCuts)
{
    TicketFolders f;
    const int espera = Universal::Fija_Espera_Corte(0);
    platform::PrintRecording r;
    // Text: to the port file, nothing drawn.
    EXPECT_TRUE(Universal::Imprimir_Ticket_Escritorio(documentoTicket(), true));
    EXPECT_TRUE(testing_support::readFile(f.file(QStringLiteral("ticket.prn"))).contains("TOTAL:"));
    EXPECT_TRUE(r.items().empty());
    EXPECT_EQ(ConfTicket::SerieT, QStringLiteral("A"));
    // Graphic: drawn, the port file untouched.
    QFile::remove(f.file(QStringLiteral("ticket.prn")));
    // Writing the fonts file turns the same call from text to drawing. With the port file deleted
    // just before, its absence afterwards shows that nothing was written there.
    preparaGrafico(f);
    EXPECT_TRUE(Universal::Imprimir_Ticket_Escritorio(documentoTicket(), true));
    EXPECT_TRUE(r.texts().contains(QStringLiteral("TOTAL:")));
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("ticket.prn"))));
    // The desk editor reaches it through the installed hook.
    const Universal::Impresion_Ticket antes = Universal::Fija_Imprimir_Ticket({});
    Universal::Instala_Imprimir_Ticket();
    // "TOTAL:" from the drawing above would still be in the recording and defeat the check that
    // false, a ticket without amounts, got through the hook.
    r.printer().clearItems();
    EXPECT_TRUE(Universal::Imprimir_Ticket(documentoTicket(), false));
    EXPECT_FALSE(r.texts().contains(QStringLiteral("TOTAL:")));
    Universal::Fija_Imprimir_Ticket(antes);
    Universal::Fija_Espera_Corte(espera);
}

TEST(TicketGrafico, ATicketThatCannotReachItsPortIsToldAndNotCut)
{
    TicketFolders f;
    f.lines(QStringLiteral("ConfImpTicketA.ini"), TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("otra/carpeta.prn")));
    const int espera = Universal::Fija_Espera_Corte(0);
    // The answer has to be queued before the print, which shows the message while it runs.
    // Comparing the whole list also proves there was exactly one.
    platform::MessageScript mensajes;
    mensajes.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(Universal::Imprimir_Ticket_Escritorio(documentoTicket(), true));
    EXPECT_EQ(mensajes.texts(),
              (QStringList {QStringLiteral("No se ha podido imprimir el ticket: El puerto \"otra/carpeta.prn\" no es válido.")}));
    Universal::Fija_Espera_Corte(espera);
}

TEST(TicketGrafico, CustomerBlockOnThePrinter)
{
    TicketFolders f;
    platform::PrintRecording r;
    r.printer().setFont({QStringLiteral("Courier New"), 10, false, false, false});
    // Missing pieces leave no blank lines, but the dash stays with the town: "-Motril" without a
    // postcode, "29001" alone without a town. The address breaks at width 32 because "Avenida de
    // la Constitución 25," takes 30 characters and " 3º B" would make 35.
    const struct {
        const char* cliente;
        const char* tipo;
        QStringList esperado;
    } casos[] = {
        {"Solo Pueblo", "Ticket", {QStringLiteral("Solo Pueblo"), QStringLiteral("-Motril"), QStringLiteral("Granada")}},
        {"Solo Código", "Ticket", {QStringLiteral("Solo Código"), QStringLiteral("29001")}},
        {"Nadie", "Ticket", {QStringLiteral("Nadie")}},
        {"García López", "Fact",
         {QStringLiteral("García López"), QStringLiteral("12345678Z"), QStringLiteral("Avenida de la Constitución 25,"),
          QStringLiteral("3º B"), QStringLiteral("18001-Granada")}},
    };
    for (const auto& c : casos) {
        r.printer().clearItems();
        Universal::Imprime_Datos_Clientes_Grafico(QString::fromUtf8(c.cliente), 32, QString::fromUtf8(c.tipo), 300);
        EXPECT_EQ(r.texts(), c.esperado) << c.cliente;
        for (const PrintedItem& i : r.items())
            EXPECT_EQ(i.x, 300) << c.cliente;
    }
    // Blank pieces of a wrapped name are left out; the printed block follows only the setting.
    r.printer().clearItems();
    // At four characters a line the twelve fall into "Ana ", four blanks and "Pozo", and the
    // middle piece is dropped.
    Universal::Imprime_Datos_Clientes_Grafico(QStringLiteral("Ana     Pozo"), 4, QStringLiteral("Ticket"), 0);
    EXPECT_EQ(r.texts(), (QStringList {QStringLiteral("Ana"), QStringLiteral("Pozo")}));
    // The second line switches the customer's data off: the same customer and type that gave five
    // lines above now give the name alone.
    f.lines(QStringLiteral("Cliente_DefA.ini"), {QStringLiteral("VENTAS CONTADO"), QStringLiteral(" 0 ")});
    r.printer().clearItems();
    Universal::Imprime_Datos_Clientes_Grafico(QStringLiteral("García López"), 32, QStringLiteral("Fact"), 0);
    EXPECT_EQ(r.texts(), (QStringList {QStringLiteral("García López")}));
}

} // namespace
