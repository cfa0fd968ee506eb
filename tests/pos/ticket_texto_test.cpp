/*
 * Checks the text printed for a ticket or invoice, from the document and the settings files that
 * shape it down to the bytes sent to a port. Most tests create the folders first, overwrite the
 * settings they care about, adjust a ready-made document and compare the rendered lines. The tax
 * breakdown is tested on its own as numbers and again inside the printed text, so a wrong figure
 * and a wrong layout show up separately. Settings have to be written before the render call that
 * depends on them. The tax rates and the printing hook are global, so the tests that change them
 * put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "sales/DocumentoTicket.h"
#include "pos/Ticket_Cliente.h"
#include "pos/Ticket_Texto.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "pos/ticket_fixture.h"

using pos_test::documentoDesglose;
using pos_test::documentoTicket;
using pos_test::lineasGolden;
using pos_test::lineasTexto;
using pos_test::TicketFolders;
using testing_support::readFile;

namespace {

// Compares line by line so that a failure names the line.
void esperaLineas(const QStringList& obtenidas, const QStringList& esperadas)
{
    // Runs to the end of the longer list, with a placeholder for the side that has run out, so a
    // missing or surplus line fails as a mismatch instead of reading past the end. EXPECT lets the
    // loop go on and report each differing line.
    for (qsizetype i = 0; i < qMax(obtenidas.size(), esperadas.size()); ++i)
        EXPECT_EQ(obtenidas.value(i, QStringLiteral("<ninguna>")), esperadas.value(i, QStringLiteral("<ninguna>")))
            << "línea " << i + 1;
}

TEST(TicketTexto, DeskTicketWithTwoRatesDiscountCustomerAndPayment)
{
    TicketFolders f;
    f.lines(QStringLiteral("Conf_Fidelizacion.ini"), {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral(" 1 "), QStringLiteral(" 1 ")});
    const Universal::Salida_Texto_Ticket s = Universal::Texto_Ticket_No_Grafico(documentoTicket(), false, true);
    EXPECT_FALSE(s.Impresora_Windows);
    EXPECT_EQ(s.Destino, QStringLiteral("ticket.prn"));
    EXPECT_EQ(s.Serie_Salida, QStringLiteral("A"));
    esperaLineas(lineasTexto(s.Texto), lineasGolden(QStringLiteral("ticket_escritorio.txt")));
}

// An invoice of net prices printed as a ticket: under "IVA INCLUIDO" its lines show the amounts
// with each line's rate (and the surcharge of a customer who carries it); under another footer, net.
TEST(TicketTexto, DeskInvoiceLinesWithTaxesUnderIvaIncluido)
{
    TicketFolders f;
    Universal::Documento_Ticket d = documentoTicket();
    d.Nombre_Form = QStringLiteral("Fact");
    d.Iva_Incluido = false;
    // Both lines get net figures: 2 x 50 = 100 at 21 %, and 125 less its own 20 % = 100 at 10 %.
    // The printed line shows price by units before the line's discount, which follows on a row of
    // its own.
    d.Lineas[0].Precio = QStringLiteral("50");
    d.Lineas[0].Importe = QStringLiteral("100");
    d.Lineas[1].Precio = QStringLiteral("125");
    d.Lineas[1].Importe = QStringLiteral("100");
    // Camiseta: 100 x 1.21 = 121.00, or 100 x 1.262 = 126.20 with the 5.2 surcharge. Libro: 125 x
    // 1.10 = 137.50, or 125 x 1.114 = 139.25 with the 1.4 surcharge. The discount is 20 % of the
    // figure shown above it, so it grows too: 25.00, 27.50 or 27.85.
    const struct {
        const char* pie;
        bool recargo;
        const char *primera, *segunda, *descuento;
    } casos[] = {
        {"IVA INCLUIDO", false, "Camiseta algodón       2  121.00", "Libro de cocina        1  137.50", "Dto. 20%:                 -27.50"},
        {"IVA INCLUIDO", true, "Camiseta algodón       2  126.20", "Libro de cocina        1  139.25", "Dto. 20%:                 -27.85"},
        {"PRECIOS EN EUROS", false, "Camiseta algodón       2  100.00", "Libro de cocina        1  125.00", "Dto. 20%:                 -25.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pie << c.recargo);
        QStringList conf = TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("ticket.prn"));
        // Entry 15 of the settings is the footer, and its wording alone decides between the first
        // and the third case.
        conf[15] = QString::fromLatin1(c.pie);
        f.lines(QStringLiteral("ConfImpTicketA.ini"), conf);
        d.Recargo_Cliente = c.recargo;
        const QStringList l = lineasTexto(Universal::Texto_Ticket_No_Grafico(d, false, true).Texto);
        // contains() compares whole list elements, so the column spacing is checked along with the
        // figures.
        for (const char* linea : {c.primera, c.segunda, c.descuento})
            EXPECT_TRUE(l.contains(QString::fromUtf8(linea))) << linea << "\n" << l.join(u'\n').toStdString();
    }
}

TEST(TicketTexto, DeskGiftTicketHasNoPricesNorTotals)
{
    TicketFolders f;
    // The third argument set to false asks for the gift version; the document itself is the same
    // as in the priced ticket.
    const Universal::Salida_Texto_Ticket s = Universal::Texto_Ticket_No_Grafico(documentoTicket(), false, false);
    esperaLineas(lineasTexto(s.Texto), lineasGolden(QStringLiteral("ticket_escritorio_regalo.txt")));
}

TEST(TicketTexto, ShortSettingsFilePrintsTheMissingLinesEmpty)
{
    TicketFolders f;
    // Only the first four entries exist. The expected lines use the first as heading and the other
    // two captions before number and date; the "0" in between is not printed.
    f.lines(QStringLiteral("ConfImpTicketA.ini"), {QStringLiteral("TIENDA"), QStringLiteral("0"), QStringLiteral("N:"), QStringLiteral("F:")});
    Universal::Documento_Ticket d = documentoTicket();
    d.Desglose = 0;
    d.Descuento_Visible = false;
    d.Cliente.clear();
    // Leaves one line of 121.00 while the document's total fields stay untouched, which is what
    // makes the 207.90 checked below telling.
    d.Lineas.resize(1);
    const Universal::Salida_Texto_Ticket s = Universal::Texto_Ticket_No_Grafico(d, false, true);
    const QStringList l = lineasTexto(s.Texto);
    EXPECT_EQ(l.mid(0, 4), (QStringList {QStringLiteral("TIENDA"), QStringLiteral("N: 15 A"),
                                         QStringLiteral("F: 12/12/2026; 10:30"), QString()}));
    // Every caption past the file's end is empty, none repeats the last one read.
    EXPECT_EQ(s.Texto.count(QStringLiteral("F:")), 1);
    // The heading of the columns with its three captions empty: only the two separators remain, at
    // the end of the 32 columns.
    EXPECT_EQ(l.value(4), QString(30, u' ') + QStringLiteral("||"));
    // The total comes from the document's own field and is not added up from the lines, since the
    // remaining line alone would give 121.00. Its caption is empty, so 26 blanks and 6 digits fill
    // the 32 columns.
    EXPECT_TRUE(l.contains(QString(26, u' ') + QStringLiteral("207.90")));
    EXPECT_TRUE(l.contains(QStringLiteral("Efectivo ") + QString(17, u' ') + QStringLiteral("220.00")));
    EXPECT_FALSE(s.Impresora_Windows);
    // The output port lies past the end of the short file too, so the destination stays empty
    // instead of taking some earlier entry.
    EXPECT_EQ(s.Destino, QString());
}

TEST(TicketTexto, BreakdownSpreadsTheDocumentDiscountOverTheRates)
{
    TicketFolders f;
    struct Caso {
        std::vector<std::pair<QString, QString>> lineas;
        // The amount finally charged; nullopt means that the lines' amounts stand as they are,
        // without a document discount.
        std::optional<double> cobrado;
        std::vector<std::pair<double, double>> esperado;   // base, tax per rate
    };
    const QString t21 = QStringLiteral("21"), t10 = QStringLiteral("10");
    // Charging 207.90 for 231.00 leaves 90 % of each rate: 121 becomes 108.90, that is 90 + 18.90.
    // The third case splits the 21 % amount over two lines and must give the same, with the rates
    // in order of first appearance. In the fourth, 17.33 for 20.00 would be 8.665 a rate; the
    // expected parts add up to 8.67 and 8.66, so no cent is lost. Rates of 10.5 and 10.500001 stay
    // apart, and a charge without lines gives no rates at all.
    const Caso casos[] = {
        {{{t21, QStringLiteral("121")}, {t10, QStringLiteral("110")}}, std::nullopt, {{100, 21}, {100, 10}}},
        {{{t21, QStringLiteral("121")}, {t10, QStringLiteral("110")}}, 207.90, {{90, 18.90}, {90, 9}}},
        {{{t21, QStringLiteral("60.5")}, {t10, QStringLiteral("110")}, {t21, QStringLiteral("60.5")}}, 207.90,
         {{90, 18.90}, {90, 9}}},
        {{{t21, QStringLiteral("10")}, {t10, QStringLiteral("10")}}, 17.33, {{7.16, 1.51}, {7.87, 0.79}}},
        {{{QStringLiteral("10.5"), QStringLiteral("11.05")}, {QStringLiteral("10.500001"), QStringLiteral("11.05")}},
         std::nullopt, {{10, 1.05}, {10, 1.05}}},
        {{}, 12.0, {}},
    };
    for (const Caso& c : casos) {
        const auto tasas = Universal::Desglose_Documento(documentoDesglose(c.lineas, c.cobrado)).Tasas;
        // Has to be an ASSERT: the loop below indexes both lists by the size of the first.
        ASSERT_EQ(tasas.size(), c.esperado.size());
        double suma = 0;
        for (size_t i = 0; i < tasas.size(); ++i) {
            EXPECT_NEAR(tasas[i].Base, c.esperado[i].first, 1e-6) << i;
            EXPECT_NEAR(tasas[i].Iva, c.esperado[i].second, 1e-6) << i;
            suma += tasas[i].Base + tasas[i].Iva;
        }
        // The parts must add up to the charge to the cent. The case without lines is left out, as
        // it has nothing to spread the 12.00 over.
        if (c.cobrado && !tasas.empty())
            EXPECT_NEAR(suma, *c.cobrado, 1e-6);
    }
    // The second argument of Resena_Base is the number of rates: a single one needs no percentage
    // in its caption, several do. The tax and surcharge captions name their rate in either case.
    // Decimals appear only where the rate has them, 10.5 here and plain 21 in the other tests.
    Universal::Tasa_Totales g;
    g.Tasa = 10.5;
    g.Tasa_Recargo = 1.4;
    EXPECT_EQ(Universal::Resena_Base(g, 1), QStringLiteral("BASE:"));
    EXPECT_EQ(Universal::Resena_Base(g, 2), QStringLiteral("BASE (10.5%): "));
    EXPECT_EQ(Universal::Resena_Cuota(g), QStringLiteral("IVA(10.5 %):"));
    EXPECT_EQ(Universal::Resena_Recargo(g), QStringLiteral("R.E.(1.4 %):"));
}

TEST(TicketTexto, BreakdownRoundsEachRateOnceAndSkipsRatesWithoutAmount)
{
    TicketFolders f;
    // Three lines of 1.00 at 21 %: each line's base would round to 0.83 (2.49 in all); the
    // rate's 3.00 gives 2.48 and 0.52. A text line without amount prints no 0 % rate.
    const auto tasas = Universal::Desglose_Documento(
        documentoDesglose({{QStringLiteral("21"), QStringLiteral("1")}, {QString(), QString()},
                           {QStringLiteral("21"), QStringLiteral("1")}, {QStringLiteral("21"), QStringLiteral("1")}},
                          std::nullopt))
                           .Tasas;
    ASSERT_EQ(tasas.size(), 1u);
    EXPECT_NEAR(tasas[0].Base, 2.48, 1e-9);
    EXPECT_NEAR(tasas[0].Iva, 0.52, 1e-9);
}

TEST(TicketTexto, DeskBreakdownAgreesWithTheDocumentTotals)
{
    TicketFolders f;
    // Two rates, a party with the equivalence surcharge and a document discount of 20.00.
    const Universal::Documento_Ticket d = pos_test::documentoRecargo();

    Universal::Datos_Totales datos;
    // One unit whose price equals its amount, so that no line discount comes into the calculation.
    const auto linea = [](double importe, double tasa) {
        Universal::Linea_Totales l;
        l.Unidades = 1;
        l.Precio = l.Importe = importe;
        l.Tasa = tasa;
        return l;
    };
    datos.Lineas = {linea(126.20, 21), linea(57.40, 10)};
    // Marks the amounts as including the taxes; with the surcharge that means dividing by 1.262
    // and 1.114 to reach the bases.
    datos.Ticket = true;
    datos.Recargo_Cliente = true;
    datos.Descuento_Abs = 20;
    // The comparison runs in three steps: Calcula_Totales is held to figures worked out by hand,
    // the document's breakdown is then held to Calcula_Totales, and last the printed lines to the
    // same figures. A failure shows at which step they part.
    const Universal::Totales esperado = Universal::Calcula_Totales(datos);
    // By hand: 13.75 of the discount to 21 %, 6.25 to 10 %; 112.45 / 1.262 and 51.15 / 1.114.
    ASSERT_EQ(esperado.Tasas.size(), 2u);
    // Base, tax and surcharge of each rate. The tax closes the sum: 21 % of 89.10 would round to
    // 18.71, but 112.45 - 89.10 - 4.63 leaves 18.72, so the three parts meet the discounted amount
    // exactly.
    const double aMano[2][3] = {{89.10, 18.72, 4.63}, {45.92, 4.59, 0.64}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(esperado.Tasas[i].Base, aMano[i][0], 1e-9) << i;
        EXPECT_NEAR(esperado.Tasas[i].Iva, aMano[i][1], 1e-9) << i;
        EXPECT_NEAR(esperado.Tasas[i].Recargo, aMano[i][2], 1e-9) << i;
    }
    EXPECT_NEAR(esperado.A_Pagar, 163.60, 1e-9);

    const Universal::Totales desglose = Universal::Desglose_Documento(d);
    ASSERT_EQ(desglose.Tasas.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The surcharge rate was not entered above, only the customer's flag: 5.2 goes with 21 %
        // and 1.4 with 10 %, and both ways must pair them alike.
        EXPECT_EQ(desglose.Tasas[i].Tasa, esperado.Tasas[i].Tasa);
        EXPECT_EQ(desglose.Tasas[i].Tasa_Recargo, esperado.Tasas[i].Tasa_Recargo);
        EXPECT_NEAR(desglose.Tasas[i].Base, esperado.Tasas[i].Base, 1e-9);
        EXPECT_NEAR(desglose.Tasas[i].Iva, esperado.Tasas[i].Iva, 1e-9);
        EXPECT_NEAR(desglose.Tasas[i].Recargo, esperado.Tasas[i].Recargo, 1e-9);
    }
    EXPECT_NEAR(desglose.A_Pagar, esperado.A_Pagar, 1e-9);

    // The printed lines carry the same figures, the surcharge after the VAT.
    const QStringList l = lineasTexto(Universal::Texto_Ticket_No_Grafico(d, false, true).Texto);
    // The TOTAL line shows the sum before the document discount, 126.20 + 57.40; the amount to pay
    // comes after the breakdown.
    const qsizetype total = l.indexOf(QStringLiteral("TOTAL:                    183.60"));
    ASSERT_GE(total, 0);
    const auto fila = [](const QString& resena, double importe) {
        return Universal::Linea_Importe(resena, QString::number(importe, 'f', 2), 32);
    };
    const auto& t = esperado.Tasas;
    // Taking the eight lines right after the total pins their order as well: all bases, all taxes,
    // all surcharges, then the discount and the amount to pay.
    EXPECT_EQ(l.mid(total + 1, 8),
              (QStringList {fila(QStringLiteral("BASE (21%): "), t[0].Base), fila(QStringLiteral("BASE (10%): "), t[1].Base),
                            fila(QStringLiteral("IVA(21 %):"), t[0].Iva), fila(QStringLiteral("IVA(10 %):"), t[1].Iva),
                            fila(QStringLiteral("R.E.(5.2 %):"), t[0].Recargo), fila(QStringLiteral("R.E.(1.4 %):"), t[1].Recargo),
                            QStringLiteral("Descuento Promoción:       20.00"), QStringLiteral("Total a pagar:            163.60")}));
    double suma = 0;
    for (const auto& tasa : t)
        suma += tasa.Base + tasa.Iva + tasa.Recargo;
    // The rounded parts of both rates come to 112.45 + 51.15, so a customer adding up the printed
    // breakdown arrives at the amount to pay.
    EXPECT_NEAR(suma, 163.60, 1e-9);
}

// What the editor's totals take besides the lines reaches the printed breakdown: the labour
// lines, a rate fixed by hand and the withholding (an invoice of 1 x 100.00 at 21 %, net prices).
TEST(TicketTexto, TotalsBlockTakesLabourFixedRatesAndWithholding)
{
    TicketFolders f;
    // Labour joins the base of the 21 % line: 100 + 40 = 140, tax 29.40. The fixed rate replaces
    // the line's own 21 %. The withholding is taken from the base and not from the total with tax:
    // 100 + 21 - 15 = 106. With a single rate the base caption carries no percentage.
    const struct {
        const char* nombre;
        std::function<void(Universal::Documento_Ticket&)> cabecera;
        const char* total;   // the total box
        QStringList impreso;
    } casos[] = {
        {"mano de obra", [](Universal::Documento_Ticket& d) { d.Obra = {40}; }, "169.40",
         {"TOTAL:", "169.40", "BASE:", "140.00", "IVA(21 %):", "29.40"}},
        {"tipo fijado", [](Universal::Documento_Ticket& d) { d.Iva_Fijado = 10; }, "110.00",
         {"TOTAL:", "110.00", "BASE:", "100.00", "IVA(10 %):", "10.00"}},
        {"retención", [](Universal::Documento_Ticket& d) { d.Retencion = 15; }, "106.00",
         {"TOTAL:", "106.00", "BASE:", "100.00", "IVA(21 %):", "21.00", "Retención(15 %):", "-15.00"}},
    };
    for (const auto& c : casos) {
        Universal::Documento_Ticket d = pos_test::documentoDesglose({{QStringLiteral("21"), QStringLiteral("100.00")}},
                                                                    std::nullopt);
        d.Nombre_Form = QStringLiteral("Fact");
        d.Iva_Incluido = false;
        // A default payment takes the place of the one the document came with, so the block ends
        // with the taxes or the withholding.
        d.Cobro = Universal::Cobro_Documento_Ticket();
        d.txtTotal = QString::fromLatin1(c.total);
        c.cabecera(d);
        QStringList impreso;
        for (const auto& [resena, importe] : Universal::Totales_Impresos(d, QStringLiteral("TOTAL:"), true))
            impreso << resena.trimmed() << importe;
        // Captions and amounts are joined into one string, so a missing, extra or misplaced row
        // shows in a single message together with the rest of the block.
        EXPECT_EQ(impreso.join(u'|').toStdString(), c.impreso.join(u'|').toStdString()) << c.nombre;
    }
}

TEST(TicketTexto, InvoiceTakesItsTitleAndAlwaysTheBreakdownAndCustomerData)
{
    TicketFolders f;
    // The title is the entry that follows the "[*2*]" mark, which is recognised with blanks around
    // it; the entry after "[*1*]" must not be taken.
    f.lines(QStringLiteral("ConfImpFact.ini"), {QStringLiteral("[*1*]"), QStringLiteral("x"), QStringLiteral(" [*2*] "), QStringLiteral("FACTURA SIMPLIFICADA")});
    // Switches off customer data for the series and, with Desglose at 0 below, the breakdown as
    // well. The invoice has to print both regardless.
    f.lines(QStringLiteral("Cliente_DefA.ini"), {QStringLiteral("VENTAS CONTADO"), QStringLiteral(" 0 ")});
    Universal::Documento_Ticket d = documentoTicket();
    d.Nombre_Form = QStringLiteral("Fact");
    d.Desglose = 0;
    // An invoice holds the total of its lines in txtTotal and the discounted one in txtSubTotal.
    std::swap(d.txtTotal, d.txtSubTotal);
    d.Cobro.Visible = false;
    d.Cobro.Entregado = 0;
    const QStringList l = lineasTexto(Universal::Texto_Ticket_No_Grafico(d, true, true).Texto);
    EXPECT_EQ(l.value(3), QStringLiteral("FACTURA SIMPLIFICADA 15 A"));
    EXPECT_TRUE(l.contains(QStringLiteral("12345678Z")));
    const qsizetype total = l.indexOf(QStringLiteral("TOTAL:                    231.00"));
    ASSERT_GE(total, 0);
    // 10 % off both rates: 90 + 18.90 + 90 + 9 = 207.90, which is also 231.00 - 23.10.
    EXPECT_EQ(l.mid(total + 1, 6),
              (QStringList {QStringLiteral("BASE (21%):                90.00"), QStringLiteral("BASE (10%):                90.00"),
                            QStringLiteral("IVA(21 %):                 18.90"), QStringLiteral("IVA(10 %):                  9.00"),
                            QStringLiteral("Descuento Promoción:       23.10"), QStringLiteral("Total a pagar:            207.90")}));
    // Without money handed over there are no payment or change lines.
    EXPECT_FALSE(l.contains(QStringLiteral("Cambio:                    12.10")));

    // Without the invoice title the line is empty before the number.
    f.lines(QStringLiteral("ConfImpFact.ini"), {QStringLiteral("nada")});
    EXPECT_EQ(lineasTexto(Universal::Texto_Ticket_No_Grafico(d, true, true).Texto).value(3), QStringLiteral(" 15 A"));
}

// An invoice of net prices (VAT-included box not ticked): its lines' amounts are the bases, the
// taxes go on top; a ticket's amounts include them whatever the record says.
TEST(TicketTexto, NetPriceInvoiceBreakdownPutsTheTaxesOnTheLines)
{
    TicketFolders f;
    Universal::Documento_Ticket d = documentoDesglose(
        {{QStringLiteral("21"), QStringLiteral("100.00")}, {QStringLiteral("10"), QStringLiteral("100.00")}}, std::nullopt);
    d.Nombre_Form = QStringLiteral("Fact");
    d.Iva_Incluido = false;
    d.Desglose = 0;
    d.txtTotal = QStringLiteral("231.00");
    d.txtSubTotal.clear();
    d.Cobro = Universal::Cobro_Documento_Ticket();
    const QStringList l = lineasTexto(Universal::Texto_Ticket_No_Grafico(d, true, true).Texto);
    // 100 + 21 + 100 + 10. Had the amounts been taken as including tax, the bases below would read
    // 82.64 and 90.91.
    const qsizetype total = l.indexOf(QStringLiteral("TOTAL:                    231.00"));
    ASSERT_GE(total, 0);
    EXPECT_EQ(l.mid(total + 1, 4),
              (QStringList {QStringLiteral("BASE (21%):               100.00"), QStringLiteral("BASE (10%):               100.00"),
                            QStringLiteral("IVA(21 %):                 21.00"), QStringLiteral("IVA(10 %):                 10.00")}));

    struct Caso {
        const char* tipo;
        bool incluido;
        bool recargo;
        double base21, iva21, recargo21;
    };
    // Only an invoice with the box unticked treats 100.00 as the base, giving 21.00 of tax and,
    // where it applies, 5.20 of surcharge. In the other cases 100 / 1.21 = 82.64 and 17.36 is left
    // for the tax. The last row is a ticket with the box unticked, which still counts as tax
    // included.
    const Caso casos[] = {
        {"Fact", false, false, 100, 21, 0},
        {"Fact", false, true, 100, 21, 5.20},
        {"Fact", true, false, 82.64, 17.36, 0},
        {"Ticket", false, false, 82.64, 17.36, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.incluido ? " incluido" : " neto") + (c.recargo ? " recargo" : ""));
        // The same document serves all the cases, so each pass sets the three fields afresh; one
        // left out would carry over from the case before.
        d.Nombre_Form = QString::fromLatin1(c.tipo);
        d.Iva_Incluido = c.incluido;
        d.Recargo_Cliente = c.recargo;
        const auto tasas = Universal::Desglose_Documento(d).Tasas;
        ASSERT_EQ(tasas.size(), 2u);
        EXPECT_NEAR(tasas[0].Base, c.base21, 1e-9);
        EXPECT_NEAR(tasas[0].Iva, c.iva21, 1e-9);
        EXPECT_NEAR(tasas[0].Recargo, c.recargo21, 1e-9);
    }
}

TEST(TicketTexto, ExtendedConceptsWithCodesAndPlainTotals)
{
    TicketFolders f;
    // This setting selects the concept layout with two rows a line: code and description first,
    // then price, units and amount.
    f.lines(QStringLiteral("ConfConcA.ini"), {QStringLiteral(" 2 ")});
    Universal::Documento_Ticket d = documentoTicket();
    d.Desglose = 0;
    d.Cliente = QStringLiteral("  ");
    const QStringList l = lineasTexto(Universal::Texto_Ticket_No_Grafico(d, false, true).Texto);
    // Code, blank and description fill exactly 32 columns; the rest of the description is cut and
    // does not wrap.
    const qsizetype i = l.indexOf(QStringLiteral("8400002 Libro de cocina mediterr"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.value(i + 1), QStringLiteral("        137.50 x       1  137.50"));
    EXPECT_EQ(l.value(i + 2), QStringLiteral("Dto. 20%:                 -27.50"));
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL:                    231.00")));
    EXPECT_TRUE(l.contains(QStringLiteral("Descuento Promoción:       23.10")));
    EXPECT_TRUE(l.contains(QStringLiteral("Total a pagar:            207.90")));
    EXPECT_FALSE(l.contains(QStringLiteral("García López")));

    const QStringList regalo = lineasTexto(Universal::Texto_Ticket_No_Grafico(d, false, false).Texto);
    // The gift version keeps the second row with the units in their usual columns and leaves
    // blanks where price and amount would stand.
    EXPECT_TRUE(regalo.contains(QString(15, u' ') + QStringLiteral("x       1")));
}

TEST(TicketTexto, CustomerBlockAsText)
{
    TicketFolders f;
    struct Caso {
        const char* cliente;
        int caracteres;
        const char* tipo;
        const char* esperado;
    };
    // The address has 35 characters, so it breaks at a blank for 32 columns and stays whole for
    // 40. The second case finds the customer despite the lower case but prints the name as it was
    // given. Missing data leaves an empty row, or the blank before "Motril" where a postal code
    // would go. An unknown customer gives only the name, wrapped to the width with long words
    // split, and a width of 0 works as one character a line.
    const Caso casos[] = {
        {"García López", 32, "Ticket", "García López\r\n12345678Z\r\nAvenida de la Constitución 25,\r\n3º B\r\n18001 Granada\r\n"},
        {"garcía lópez", 40, "Ticket", "garcía lópez\r\n12345678Z\r\nAvenida de la Constitución 25, 3º B\r\n18001 Granada\r\n"},
        {"Solo Código", 32, "Ticket", "Solo Código\r\n\r\n29001\r\n"},
        {"Solo Pueblo", 32, "Ticket", "Solo Pueblo\r\n\r\n Motril\r\nGranada"},
        {"Nadie Conocido", 5, "Ticket", "Nadie\r\nConoc\r\nido"},
        {"ab", 0, "Ticket", "a\r\nb"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Universal::Devuelve_Datos_Cliente_Para_Imprimir(QString::fromUtf8(c.cliente), c.caracteres,
                                                                  QString::fromUtf8(c.tipo)),
                  QString::fromUtf8(c.esperado))
            << c.cliente;

    // With the default series not printing customer data a ticket shows the name alone, an
    // invoice its data all the same.
    f.lines(QStringLiteral("Cliente_DefA.ini"), {QStringLiteral("VENTAS CONTADO"), QStringLiteral(" 0 ")});
    EXPECT_EQ(Universal::Devuelve_Datos_Cliente_Para_Imprimir(QStringLiteral("Solo Código"), 32, QStringLiteral("Ticket")),
              QStringLiteral("Solo Código"));
    EXPECT_EQ(Universal::Devuelve_Datos_Cliente_Para_Imprimir(QStringLiteral("Solo Código"), 32, QStringLiteral("Fact")),
              QStringLiteral("Solo Código\r\n\r\n29001\r\n"));
}

TEST(TicketTexto, PortOutputStartsWithTheStartSequenceInWindows1252)
{
    TicketFolders f;
    const Universal::Salida_Texto_Ticket s = Universal::Texto_Ticket_No_Grafico(documentoTicket(), false, true);
    QString error;
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(s, &error)) << error.toStdString();
    // The port in the settings is a plain file name, which lets the test read back the exact bytes
    // sent.
    const QByteArray bytes = readFile(f.file(QStringLiteral("ticket.prn")));
    // ESC @ first: the margin of the first line is not lost to the printer's reset.
    EXPECT_TRUE(bytes.startsWith("\x1b@\x1bt\x10  MODAS VENDARO, S.L.\r\n  C.I.F.: B18000000\r\n"))
        << bytes.left(40).toStdString();
    // One byte for each accented letter, as Windows-1252 has it. The literal is split after \xed
    // because the "a" that follows is a hexadecimal digit and would become part of the escape.
    EXPECT_TRUE(bytes.contains("  Garc\xed" "a L\xf3" "pez\r\n"));
    EXPECT_TRUE(bytes.endsWith("IVA INCLUIDO\r\n  \r\n  .\r\n  \r\n"));
}

TEST(TicketTexto, OlderLayout)
{
    TicketFolders f;
    // Its width is the default series' one even for another series.
    f.lines(QStringLiteral("CarTicketB.ini"), {QStringLiteral(" 40 "), QStringLiteral(" 0 ")});
    QStringList conf = TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("viejo.prn"));
    conf[15] = QStringLiteral("PRECIOS EN EUROS");
    f.lines(QStringLiteral("ConfImpTicketB.ini"), conf);
    // The rates are shared by the whole program, and the value is put back by hand further down.
    // Only EXPECT may stand in between: a failing ASSERT would return early and leave 21 for the
    // tests that follow.
    const double tasaAntes = Basico::Tasas_Impuestos[1];
    Basico::Tasas_Impuestos[1] = 21;
    Universal::Documento_Ticket d = documentoTicket();
    d.Serie = QStringLiteral("B");
    d.Lineas[0].Descuento = QStringLiteral("0");
    // Rendered before the footer is rewritten; the checks on s below therefore belong to "PRECIOS
    // EN EUROS".
    const Universal::Salida_Texto_Ticket s = Universal::Texto_Ticket_Antiguo(d);
    // Under a footer saying the tax is included, the amounts as charged.
    conf[15] = QStringLiteral("IVA INCLUIDO");
    f.lines(QStringLiteral("ConfImpTicketB.ini"), conf);
    EXPECT_TRUE(lineasTexto(Universal::Texto_Ticket_Antiguo(d).Texto).contains(QStringLiteral("Camiseta algodón        2 121.00")));
    Basico::Tasas_Impuestos[1] = tasaAntes;
    const QStringList l = lineasTexto(s.Texto);
    EXPECT_EQ(l.mid(0, 3), (QStringList {QString(), QString(), QStringLiteral("MODAS VENDARO, S.L.")}));
    // 15 + 1 + 8 + 1 + 7 = 32 columns, not the 40 set for series B.
    EXPECT_TRUE(l.contains(QStringLiteral("Descripción    |Cantidad|Importe")));
    // Amounts without tax at the single rate of tax 1, every line, a "0" discount still noted.
    EXPECT_TRUE(l.contains(QStringLiteral("Camiseta algodón        2 100.00")));
    EXPECT_TRUE(l.contains(QStringLiteral("(0 % dto.)")));
    EXPECT_TRUE(l.contains(QStringLiteral("  L-778")));
    // 207.90 / 1.21 = 171.82 and the remaining 36.08 is tax, with the 10 % line counted at 21 % as
    // well.
    EXPECT_TRUE(l.contains(QStringLiteral("BASE:                     171.82")));
    EXPECT_TRUE(l.contains(QStringLiteral("IVA(21 %):                 36.08")));
    EXPECT_TRUE(l.contains(QStringLiteral("Cambio:                    12.10")));
    // Paying by card names the form of payment and drops the change line; in cash it was 220.00 -
    // 207.90 = 12.10.
    d.txtFPago = QStringLiteral("Tarjeta");
    const QStringList tarjeta = lineasTexto(Universal::Texto_Ticket_Antiguo(d).Texto);
    EXPECT_TRUE(tarjeta.contains(QStringLiteral("F.Pago: Tarjeta")));
    EXPECT_FALSE(tarjeta.contains(QStringLiteral("Cambio:                    12.10")));
    EXPECT_EQ(s.Texto.right(6), QStringLiteral("\r\n\r\n\r\n"));
}

TEST(TicketTexto, DeskPrintingHookFailsUntilInstalled)
{
    // Installing an empty hook returns the one in place, kept for the end of the test.
    const Universal::Impresion_Ticket antes = Universal::Fija_Imprimir_Ticket({});
    EXPECT_FALSE(Universal::Imprimir_Ticket(documentoTicket(), true));
    QString numero;
    // Starts as the opposite of what is passed below, so the final check proves that the hook
    // received the flag.
    bool totales = true;
    Universal::Fija_Imprimir_Ticket([&](const Universal::Documento_Ticket& d, bool t, QString*) {
        numero = d.Numero;
        totales = t;
        return true;
    });
    EXPECT_TRUE(Universal::Imprimir_Ticket(documentoTicket(), false));
    EXPECT_EQ(numero, QStringLiteral("15"));
    EXPECT_FALSE(totales);
    // The installed lambda refers to local variables by reference and must not outlive this test.
    Universal::Fija_Imprimir_Ticket(antes);
}

} // namespace
