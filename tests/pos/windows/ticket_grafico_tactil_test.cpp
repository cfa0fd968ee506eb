/*
 * Prints the till's graphic ticket onto a recording printer and checks which font each text has,
 * where it lands and what a gift ticket leaves out; one test prints a real PDF and reads it back.
 * In each test the folders come first, then the settings files, then the print, because the ticket
 * is drawn from those files. Recorded texts are looked up by what they read, and the distinct font
 * names tell which element drew them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/lector_pdf.h"
#include "platform/windows/printer.h"
#include "pos/ticket_fixture.h"
#include "pos/ticket_tactil_fixture.h"
#include "pos/windows/ticket_grafico_tactil.h"

using pos_test::ticketTactil;
using pos_test::TicketFolders;
using platform::PrintedItem;

namespace {

// A series drawing graphic tickets: element e in the font "Elemento e", size 9, nothing bold;
// a logo 3 x 2 cm, 1 cm from the left edge.
void preparaGraficoTactil(const TicketFolders& f, const QString& fuente = QString())
{
    QStringList fuentes {QStringLiteral(" 1 ")};
    // Five lines per element follow the opening one, 1 + 13 * 5 = 66 in all. The name is the third
    // of its group, so element 1 has it at index 3 and element 13 at index 63; a line more or less
    // would shift every later element.
    for (int e = 1; e <= 13; ++e)
        fuentes << QStringLiteral(" 0 ") << QStringLiteral(" 0 ")
                << (fuente.isEmpty() ? QStringLiteral("Elemento %1").arg(e) : fuente) << QStringLiteral("9")
                << QStringLiteral(" 0 ");
    f.lines(QStringLiteral("Fuentes_TicketA.ini"), fuentes);
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(f.file(QStringLiteral("logo.png"))));
    f.lines(QStringLiteral("LogoTicketA.ini"), {QStringLiteral("logo.png"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")});
}

// The first text that reads `texto` (trimmed), or starts with it when it ends in "*".
const PrintedItem* buscaTactil(const std::vector<PrintedItem>& v, const QString& texto)
{
    // The pointer leads into v, so it lasts only as long as the caller's vector does, and it is
    // null when nothing matches. With "Calcetines*" the star is chopped off and any text starting
    // with "Calcetines" will do, however much of the name the column shows.
    for (const PrintedItem& i : v)
        if (i.kind == PrintedItem::Kind::Text && (i.text.trimmed() == texto || (texto.endsWith(u'*') && i.text.trimmed().startsWith(texto.chopped(1)))))
            return &i;
    return nullptr;
}

TEST(TicketGraficoTactil, LogoElementsAndAmountsAtTheRightEdge)
{
    TicketFolders f;
    preparaGraficoTactil(f);
    platform::PrintRecording r;
    const QString antes = r.printer().deviceName();
    Tactil::Ticket t = ticketTactil();
    EXPECT_TRUE(Tactil::Imprimir_Ticket(t, 20, true));
    EXPECT_EQ(r.printer().documentsEnded(), 1);
    EXPECT_EQ(r.printer().deviceName(), antes);
    EXPECT_EQ(r.printer().scaleMode(), platform::PrintScale::Twips);
    const auto& items = r.items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().kind, PrintedItem::Kind::Picture);

    // The settings ask for nothing bold, so the bold expected of the titles comes from the drawing
    // itself. The figures hang together: 2.40 less 10 % is 2.16, with 11.00 that makes 13.16, and
    // 20.00 paid leaves 6.84.
    const struct {
        const char* texto;
        int elemento;
        bool negrita;
    } casos[] = {
        {"MODAS VENDARO, S.L.", 1, false}, {"C.I.F.: B18000000", 2, false}, {"N. Ticket:", 3, true},
        {"27 A", 3, false}, {"Fecha:", 4, true}, {"12/12/2026; 09:15", 4, false},
        {"García López", 2, false}, {"Descripción", 5, true}, {"|Cantidad", 5, true},
        {"Calcetines*", 5, false}, {"(Dto.: 2.40 - 10 % = 2.16)", 5, false}, {"2.16", 5, false},
        {"TOTAL:", 9, true}, {"13.16", 9, false}, {"Entregado:", 9, true}, {"Efectivo", 10, false},
        {"20.00", 10, false}, {"Cambio:", 11, true}, {"6.84", 11, false}, {"Le atendió:", 12, true},
        {"Ana", 12, false}, {"GRACIAS POR SU VISITA", 13, false},
    };
    for (const auto& c : casos) {
        const PrintedItem* i = buscaTactil(items, QString::fromUtf8(c.texto));
        ASSERT_TRUE(i) << c.texto;
        EXPECT_EQ(i->font.name, QStringLiteral("Elemento %1").arg(c.elemento)) << c.texto;
        EXPECT_EQ(i->font.bold, c.negrita) << c.texto;
    }
    // Amounts end at margin plus ticket width, within one blank.
    const double derecha = buscaTactil(items, QStringLiteral("13.16"))->x2;
    for (const char* importe : {"2.16", "11.00", "20.00", "6.84"}) {
        const PrintedItem* i = buscaTactil(items, QString::fromLatin1(importe));
        ASSERT_TRUE(i) << importe;
        // Average width of one character, counted over the untrimmed text so that padding blanks
        // weigh in as well.
        const double blanco = (i->x2 - i->x) / i->text.size();
        EXPECT_NEAR(i->x2, derecha, blanco + 1) << importe;
    }
    // Two feed lines, then the end.
    EXPECT_EQ(r.texts().mid(r.texts().size() - 2), (QStringList {QStringLiteral("."), QStringLiteral(".")}));
}

TEST(TicketGraficoTactil, GiftTicketWithoutAmountsAndWithBreakdown)
{
    TicketFolders f;
    preparaGraficoTactil(f);
    platform::PrintRecording r;
    Tactil::Ticket t = ticketTactil();
    Tactil::Imprimir_Ticket_Grafico(t, 20, QString(), false);
    QStringList regalo;
    for (const QString& texto : r.texts())
        regalo << texto.trimmed();
    // contains() compares whole entries, hence the trimming above: a padded " 13.16" would
    // otherwise slip past this check.
    for (const char* importe : {"2.16", "11.00", "13.16", "20.00", "6.84", "Cambio:", "TOTAL:"})
        EXPECT_FALSE(regalo.contains(QString::fromLatin1(importe))) << importe;
    EXPECT_TRUE(regalo.contains(QStringLiteral("|")));   // a lone bar ends the caption line
    EXPECT_TRUE(regalo.contains(QStringLiteral("GRACIAS POR SU VISITA")));

    // The recording still holds the gift ticket; left there, the searches below could find its
    // texts instead.
    r.printer().clearItems();
    t.Desglose = 1;
    Tactil::Imprimir_Ticket_Grafico(t, 20, QString(), true);
    const auto& items = r.items();
    for (const char* texto : {"BASE (21%):", "BASE (10%):", "IVA(21 %):", "IVA(10 %):", "TOTAL:"})
        ASSERT_TRUE(buscaTactil(items, QString::fromLatin1(texto))) << texto;
    // y grows down the page, so the breakdown stands above the total.
    EXPECT_LT(buscaTactil(items, QStringLiteral("IVA(10 %):"))->y, buscaTactil(items, QStringLiteral("TOTAL:"))->y);
    EXPECT_EQ(buscaTactil(items, QStringLiteral("BASE (21%):"))->font.name, QStringLiteral("Elemento 5"));
    EXPECT_EQ(buscaTactil(items, QStringLiteral("IVA(21 %):"))->font.name, QStringLiteral("Elemento 9"));
}

TEST(TicketGraficoTactil, PdfTicketReadsBack)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is not installed (poppler-utils)";
    TicketFolders f;
    preparaGraficoTactil(f, QStringLiteral("DejaVu Sans"));
    QTemporaryDir dir;
    const QString fichero = dir.filePath(QStringLiteral("ticket.pdf"));
    // setPrinter hands back the printer it replaces. That one is put back before the next ASSERT,
    // so a fatal failure there cannot leave later tests printing to the PDF.
    auto anterior = platform::setPrinter(platform::Printer::pdf(fichero));
    Tactil::Ticket t = ticketTactil();
    EXPECT_TRUE(Tactil::Imprimir_Ticket(t, 20, true));
    platform::setPrinter(std::move(anterior));
    ASSERT_TRUE(QFile::exists(fichero));
    EXPECT_EQ(testing_support::tituloPdf(fichero), QStringLiteral("Ticket A-27"));
    QProcess proceso;
    proceso.start(pdftotext, {QStringLiteral("-layout"), fichero, QStringLiteral("-")});
    proceso.waitForFinished(-1);
    const QString texto = QString::fromUtf8(proceso.readAllStandardOutput());
    // The article's name whole, however narrow its column.
    for (const char* esperado : {"MODAS VENDARO, S.L.", "N. Ticket:", "27 A", "Calcetines de lana", "13.16", "Cambio:",
                                 "GRACIAS POR SU VISITA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

// With the breakdown, the lines under a footer saying "IVA INCLUIDO" print what the customer was
// charged and add up to the total; under another footer they print their net amounts.
TEST(TicketGraficoTactil, BreakdownLinesAsTheCustomerSawThem)
{
    // The net sum is 2.16 / 1.21 = 1.79 plus 11.00 / 1.10 = 10.00, which gives 11.79.
    const struct {
        const char* pie;
        double suma;   // the line amounts printed
    } casos[] = {{"IVA INCLUIDO", 13.16}, {"HASTA PRONTO", 11.79}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pie);
        TicketFolders f;
        preparaGraficoTactil(f);
        QStringList conf = TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("ticket.prn"));
        // Entry 15 is the footer; the other series settings stay as conf() gives them.
        conf[15] = QString::fromLatin1(c.pie);
        f.lines(QStringLiteral("ConfImpTicketA.ini"), conf);
        platform::PrintRecording r;
        Tactil::Ticket t = ticketTactil();
        t.Desglose = 1;
        Tactil::Imprimir_Ticket_Grafico(t, 20, QString(), true);
        const auto& items = r.items();
        const PrintedItem* total = buscaTactil(items, QStringLiteral("TOTAL:"));
        ASSERT_TRUE(total);
        // The line amounts: the numbers in the lines' font ending at the amounts' edge, above the totals.
        const PrintedItem* importeTotal = buscaTactil(items, QStringLiteral("13.16"));
        ASSERT_TRUE(importeTotal);
        double suma = 0;
        int lineas = 0;
        for (const PrintedItem& i : items) {
            bool numero = false;
            const double v = i.text.trimmed().toDouble(&numero);
            // Numbers of other columns can share the font, so the right edge sorts them out. The
            // test for a number has to precede the division: empty text is no number, which keeps
            // size() from being zero there.
            if (i.kind != PrintedItem::Kind::Text || !numero || i.font.name != QStringLiteral("Elemento 5") || i.y >= total->y
                || std::abs(i.x2 - importeTotal->x2) > (i.x2 - i.x) / i.text.size() + 1)
                continue;
            suma += v;
            ++lineas;
        }
        // The count backs up the sum, which a stray 0.00 would leave unchanged.
        EXPECT_EQ(lineas, 2);
        EXPECT_NEAR(suma, c.suma, 0.001);
        EXPECT_TRUE(buscaTactil(items, QStringLiteral("BASE (21%):")));
    }
}

} // namespace
