// A paid invoice with a final discount or a withholding passed into a ticket ("Pasar a"), on a new
// shop: the till opens it paid as the invoice was, and its printed ticket, as text and drawn
// (read back from its PDF), shows the withholding above the payable it leaves. A ticket whose
// prices the conversion worked out with more decimals prints its lines the same before and after
// the till saves it again.
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "cash/dias_tienda_fixture.h"
#include "common/lector_pdf.h"
#include "platform/windows/printer.h"
#include "pos/Ticket_Tactil.h"
#include "pos/windows/ticket_grafico_tactil.h"

namespace {

using dias_tienda::DiasTiendaTest;

struct Caso {
    const char* nombre;
    const char* descuento;   // as typed in the desk's discount box, "" for none
    const char* retencion;   // the withholding box, "" for none
    qint64 pagable;          // worked by hand, in cents
    const char* retenido;    // the withholding line's amount as printed, "" for none
};

// The line of `texto` that starts with `inicio` (trimmed), "" when none does.
QString lineaQueEmpieza(const QStringList& texto, const QString& inicio)
{
    const auto l = std::find_if(texto.begin(), texto.end(), [&](const QString& x) { return x.trimmed().startsWith(inicio); });
    return l == texto.end() ? QString() : l->simplified();
}

// The till's ticket drawn, read back from its PDF, line by line.
QStringList dibujado(Tactil::Ticket& t)
{
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("ticket.pdf"));
    auto previa = platform::setPrinter(platform::Printer::pdf(pdf));
    Tactil::Imprimir_Ticket_Grafico(t, 0, QString(), true);
    platform::setPrinter(std::move(previa));
    return testing_support::salidaPoppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\n');
}

// The stored invoice `factura` of `pagable` cents passed into a ticket through "Pasar a"'s
// window: the ticket's number, 0 when it was not made.
qint32 pasadaATicket(DiasTiendaTest& f, qint32 factura, qint64 pagable)
{
    EXPECT_EQ(f.pagable("Fact", factura, 2025), pagable);
    const auto p = f.pasaConVentana(escritorio_test::enEditor("Fact", factura, QString(), 2025),
                                    {QStringLiteral("Ticket"), QString(), true});
    EXPECT_TRUE(p.r.ok) << p.r.error.toStdString();
    EXPECT_EQ(f.pagable("Ticket", p.r.Numero, 2025), pagable);
    return p.r.ok ? p.r.Numero : 0;
}

// The ticket numbered `numero` of 2025 as the till shows it, its text printout line by line.
QStringList muestraEImprime(Tactil::Ticket& t, qint32 numero)
{
    t.Filas_Visibles = 8;
    t.Numero_Ticket = numero;
    t.Ano = 2025;
    EXPECT_TRUE(Tactil::Muestra_Ticket(t));
    return Tactil::Texto_Ticket_No_Grafico(t, 0, true).Texto.split(QStringLiteral("\r\n"));
}

TEST_F(DiasTiendaTest, FacturaPagadaPasadaATicketSeAbrePagadaEImprimeLaRetencion)
{
    // 100.00 net at 21 %: 121.00; 15 % of the base withheld: 106.00. Less 12,10 off the total
    // (10.00 off the base): 108.90, 13.50 withheld, 95.40.
    const Caso casos[] = {
        {"sin descuento ni retención", "", "", 12100, ""},
        {"descuento", "12,10", "", 10890, ""},
        {"retención", "", "15", 10600, "-15.00"},
        {"descuento y retención", "12,10", "15", 9540, "-13.50"},
    };
    QDate dia(2025, 5, 14);
    for (const bool justo : {false, true})
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SCOPED_TRACE(justo ? "el pagable tecleado en efectivo" : "un billete de 200 en efectivo, con cambio");
        a(dia, 10);
        auto d = documento("Fact", {{"A1", 1, 100.00, 21}});
        escritorio_test::conFinal(d, c.descuento, c.retencion);
        escritorio_test::totales(d, false);
        // Paid through the payment window: it opens on no rows, which it refuses as they are; the
        // payable typed in cash, or more handed over and the rest given back.
        const auto vacia = filasOfrecidas(escritorio_test::documentoCobro(d));
        EXPECT_TRUE(vacia.empty());
        EXPECT_EQ(ventanaCobro(d, vacia, std::nullopt, false).error, Universal::kMsgCobroBajo);
        const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), justo ? c.pagable : 20000}});
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        ASSERT_EQ(pagable("Fact", g.Numero, 2025), c.pagable);

        // "Pasar a… Ticket" as its window does it: nothing is owed, so no payment window.
        const Paso_Ventana p = pasaConVentana(escritorio_test::enEditor("Fact", g.Numero, QString(), 2025),
                                              {QStringLiteral("Ticket"), QString(), true});
        ASSERT_TRUE(p.r.ok) << p.r.error.toStdString();
        EXPECT_FALSE(p.ventana);
        ASSERT_EQ(pagable("Ticket", p.r.Numero, 2025), c.pagable);

        // The till opens it paid as the invoice was.
        a(dia, 11);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = p.r.Numero;
        t.Ano = 2025;
        ASSERT_TRUE(Tactil::Muestra_Ticket(t));
        EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), c.pagable);
        EXPECT_FALSE(t.Pendiente_Pago);
        EXPECT_EQ(t.Debido_Leido, 0);
        EXPECT_EQ(t.Cobro.FPago1, QStringLiteral("Efectivo"));
        EXPECT_EQ(std::llround((t.Cobro.IPago1 + t.Cobro.IPago2 + t.Cobro.IPago3) * 100), c.pagable);
        // The invoice's sale, taken once.
        EXPECT_EQ(lee(dia).Ventas, c.pagable);
        EXPECT_EQ(lee(dia).Caja, c.pagable);

        // The printed ticket: the withholding (when there is one) above the payable, with and
        // without the breakdown.
        const QString caption = Universal::Lee_Conf_Impresion(t.Serie).Resenas.value(5).trimmed();
        const QString importe = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, double(c.pagable) / 100);
        const QString retencion = QStringLiteral("Retención(15 %):");
        for (const int desglose : {0, 1}) {
            SCOPED_TRACE(desglose ? "con desglose" : "sin desglose");
            t.Desglose = desglose;
            const QStringList impreso = Tactil::Texto_Ticket_No_Grafico(t, 0, true).Texto.split(QStringLiteral("\r\n"));
            const QString total = lineaQueEmpieza(impreso, caption);
            EXPECT_EQ(total, caption + u' ' + importe) << impreso.join(u'\n').toStdString();
            const QString retenido = lineaQueEmpieza(impreso, retencion);
            EXPECT_EQ(retenido, *c.retenido ? retencion + u' ' + QString::fromLatin1(c.retenido) : QString())
                << impreso.join(u'\n').toStdString();
            if (*c.retenido) {
                const auto fila = [&](const QString& inicio) {
                    return std::find_if(impreso.begin(), impreso.end(), [&](const QString& x) { return x.trimmed().startsWith(inicio); });
                };
                EXPECT_LT(fila(retencion), fila(caption));
            }

            // Drawn, read back from its PDF.
            const QStringList lineas = dibujado(t);
            const std::string leido = lineas.join(u'\n').toStdString();
            EXPECT_EQ(lineaQueEmpieza(lineas, caption), caption + u' ' + importe) << leido;
            EXPECT_EQ(lineaQueEmpieza(lineas, retencion), *c.retenido ? retencion + u' ' + QString::fromLatin1(c.retenido) : QString())
                << leido;
        }
        // "Cobrar" with what it opened with stores the sale as it was, taken once.
        t.Desglose = 0;
        const cobroTactil::Fin fin = cobraSinImprimir(t, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        EXPECT_EQ(pagable("Ticket", p.r.Numero, 2025), c.pagable);
        EXPECT_EQ(lee(dia).Ventas, c.pagable);
        EXPECT_EQ(lee(dia).Caja, c.pagable);
        dia = dia.addDays(1);
    }
}

// A net invoice of two units with a line discount (and a final one) passed into a ticket: its
// prices take the VAT with the decimals the line amounts need (8.22 net: 9.9462). The till prints
// each line's amount before its discount from the stored price, the same on every print whether
// or not the till saved the ticket again (before printing, or through "Cobrar"), and its saves
// keep the stored prices and the payable.
TEST_F(DiasTiendaTest, TicketDeFacturaImprimeSusLineasIgualTrasGrabarloLaCaja)
{
    struct Linea_Impresa {
        const char* nombre;
        double precio;          // net, 2 units at 21 %
        const char* dto;        // the line's discount
        const char* descuento;  // the final discount, "" for none
        const char* impreso;    // the discount line as printed, worked by hand
        qint64 pagable;
    };
    // 8.22 x 1.21 = 9.9462; two: 19.8924. Less 5 %: 18.8978, 18.90 as the invoice's 15.62 + 3.28.
    // Less 12,5 %: 17.41 (14.39 + 3.02). 9.94 x 1.21 x 2 = 24.0548, less 33 %: 16.12 (13.32 +
    // 2.80). 8.23 x 1.21 x 2 x 0.875 = 17.43 where the invoice's 14.40 + 3.02 = 17.42: the line
    // takes the cent back and its price is worked back from it, 9.954286, 19.908572 for two.
    const Linea_Impresa casos[] = {
        {"5 %", 8.22, "5", "", "(Dto.: 19.89 - 5 % = 18.90)", 1890},
        {"12,5 % y descuento final", 8.22, "12,5", "0,99", "(Dto.: 19.89 - 12.5 % = 17.41)", 1642},
        {"33 %", 9.94, "33", "", "(Dto.: 24.05 - 33 % = 16.12)", 1612},
        {"céntimo devuelto a la línea", 8.23, "12,5", "", "(Dto.: 19.91 - 12.5 % = 17.42)", 1742},
    };
    const QDate dia(2025, 5, 14);
    for (const Linea_Impresa& c : casos) {
        SCOPED_TRACE(c.nombre);
        a(dia, 10);
        auto d = documento("Fact", {{"A1", 2, c.precio, 21}});
        conDtoLinea(d, c.dto);
        escritorio_test::conFinal(d, c.descuento, "");
        escritorio_test::totales(d, false);
        // (the window opens a new invoice on no rows: the payable typed in cash)
        const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        const qint32 ticket = pasadaATicket(*this, g.Numero, c.pagable);
        ASSERT_GT(ticket, 0);
        const QString precio = precioTicket(ticket);

        a(dia, 11);
        Tactil::Ticket t;
        const QString caption = Universal::Lee_Conf_Impresion(t.Serie).Resenas.value(5).trimmed();
        const QString total = caption + u' ' + Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, double(c.pagable) / 100);
        // The ticket as the till shows it, printed as text and drawn (read back from its PDF).
        const auto imprime = [&](const char* cuando) {
            SCOPED_TRACE(cuando);
            const QStringList texto = muestraEImprime(t, ticket);
            EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), c.pagable);
            const QStringList dibujo = dibujado(t);
            for (const QStringList* impreso : {&texto, &dibujo}) {
                EXPECT_EQ(lineaQueEmpieza(*impreso, QStringLiteral("(Dto.:")).toStdString(), c.impreso) << impreso->join(u'\n').toStdString();
                EXPECT_EQ(lineaQueEmpieza(*impreso, caption).toStdString(), total.toStdString()) << impreso->join(u'\n').toStdString();
            }
            EXPECT_EQ(precioTicket(ticket).toStdString(), precio.toStdString());
            EXPECT_EQ(pagable("Ticket", ticket, 2025), c.pagable);
        };
        imprime("como lo guardó el escritorio");
        // "Imprimir" answered to save first: the till's save, the ticket shown again as stored.
        const Tactil::Resultado r = Tactil::Graba_Para_Imprimir(t);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        imprime("grabado en la caja antes de imprimir");
        // "Cobrar" with what it owes (nothing: the invoice was paid) stores it again.
        muestraEImprime(t, ticket);
        const cobroTactil::Fin fin = cobraSinImprimir(t, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        imprime("cobrado en la caja");
    }
}

// An invoice whose money takes more than its lines (labour, a VAT rate fixed by hand, the
// surcharge of its customer, a withholding) passed into a ticket: the till shows, prints (text
// and drawn, with the breakdown) and stores again the payable and the taxes the desk stored.
TEST_F(DiasTiendaTest, TicketDeFacturaConManoDeObraOTasasFijadasSeImprimeComoSeGuardo)
{
    Clientes::Cliente luz;
    luz.pon(QStringLiteral("Codigo"), QStringLiteral("7"));
    luz.pon(QStringLiteral("Nombre"), QStringLiteral("Droguería Luz"));
    luz.pon(QStringLiteral("REq"), 1);
    ASSERT_FALSE(Clientes::Graba_Cliente(luz, QString()));
    struct Con_Mas {
        const char* nombre;
        bool obra;              // one hour of labour at 10.00 net
        double iva;             // the VAT rate fixed by hand, -1 for none
        bool recargo;           // the customer carries the surcharge
        const char* retencion;
        std::vector<const char*> impreso;   // the breakdown and total, worked by hand
        qint64 pagable;
    };
    // Two units at 8.22 net: 16.44. With the hour: 26.44, 5.55 of VAT, 31.99; 3.97 withheld:
    // 28.02. At 10 % fixed: 1.64 of VAT, 18.08; 2.47 withheld: 15.61. With the surcharge at
    // 1.4 %: 0.23 more, 18.31.
    const Con_Mas casos[] = {
        {"mano de obra", true, -1, false, "", {"BASE: 26.44", "IVA(21 %): 5.55", "%1 31.99"}, 3199},
        {"mano de obra y retención", true, -1, false, "15", {"BASE: 26.44", "IVA(21 %): 5.55", "Retención(15 %): -3.97", "%1 28.02"}, 2802},
        {"IVA fijado", false, 10, false, "", {"BASE: 16.44", "IVA(10 %): 1.64", "%1 18.08"}, 1808},
        {"IVA fijado y retención", false, 10, false, "15", {"BASE: 16.44", "IVA(10 %): 1.64", "Retención(15 %): -2.47", "%1 15.61"}, 1561},
        {"recargo del cliente", false, 10, true, "", {"BASE: 16.44", "IVA(10 %): 1.64", "R.E.(1.4 %): 0.23", "%1 18.31"}, 1831},
    };
    const QDate dia(2025, 5, 14);
    for (const Con_Mas& c : casos) {
        SCOPED_TRACE(c.nombre);
        a(dia, 10);
        std::vector<Universal::Linea_Obra> obra;
        if (c.obra)
            obra.push_back({QStringLiteral("Mano de obra"), 1, 10, 0, 10});
        auto d = escritorio_test::escritorio("Fact", "", {{"A1", 2, 8.22, 21}}, "Efectivo", false, false, c.recargo, 0, obra);
        d.doc.Fecha = platform::Clock::today();
        if (c.recargo) {
            d.doc.Cliente = QStringLiteral("Droguería Luz");
            d.doc.CodCli = QStringLiteral("7");
        }
        escritorio_test::conFinal(d, "", c.retencion);
        escritorio_test::totales(d, c.recargo);
        if (c.iva != -1) {
            // The rate fixed in its box: the editor's totals charge it.
            d.Iva_Fijado = c.iva;
            Universal::Cabecera_Totales cabecera;
            cabecera.Recargo_Cliente = c.recargo;
            cabecera.Iva_Fijado = c.iva;
            cabecera.Retencion = Universal::Valor(d.PorcRet);
            const Universal::Totales tot = Universal::Calcula_Totales(Universal::Datos_Documento(d.doc.Lineas, d.doc.Obra, cabecera));
            const auto F = [](double x) { return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x); };
            d.Base = F(tot.Base);
            d.PorcIva = Basico::Numero_SQL(c.iva);
            d.PorcRec = tot.Porc_Rec ? Basico::Numero_SQL(*tot.Porc_Rec) : QString();
            d.Total = F(tot.Total);
            d.A_Pagar = F(tot.A_Pagar);
        }
        const auto g = escritorio_test::graba(d);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        const qint32 ticket = pasadaATicket(*this, g.Numero, c.pagable);
        ASSERT_GT(ticket, 0);

        a(dia, 11);
        Tactil::Ticket t;
        const QString caption = Universal::Lee_Conf_Impresion(t.Serie).Resenas.value(5).trimmed();
        QStringList esperado;
        for (const char* l : c.impreso)
            esperado << QString::fromUtf8(l).replace(QStringLiteral("%1"), caption);
        // The breakdown and total lines of a printout, in order.
        const auto bloque = [&](const QStringList& lineas) {
            QStringList b;
            for (const QString& l : lineas)
                for (const QString& inicio : {QStringLiteral("BASE"), QStringLiteral("IVA("), QStringLiteral("R.E."),
                                              QStringLiteral("Retención"), caption})
                    if (l.trimmed().startsWith(inicio)) {
                        b << l.simplified();
                        break;
                    }
            return b.join(u'\n').toStdString();
        };
        const auto imprime = [&](const char* cuando) {
            SCOPED_TRACE(cuando);
            muestraEImprime(t, ticket);
            EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), c.pagable);
            t.Desglose = 1;
            const QStringList texto = Tactil::Texto_Ticket_No_Grafico(t, 0, true).Texto.split(QStringLiteral("\r\n"));
            const QStringList dibujo = dibujado(t);
            for (const QStringList* impreso : {&texto, &dibujo})
                EXPECT_EQ(bloque(*impreso), esperado.join(u'\n').toStdString()) << impreso->join(u'\n').toStdString();
            EXPECT_EQ(pagable("Ticket", ticket, 2025), c.pagable);
        };
        imprime("como lo guardó el escritorio");
        const Tactil::Resultado r = Tactil::Graba_Para_Imprimir(t);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        imprime("grabado en la caja antes de imprimir");
    }
}

} // namespace
