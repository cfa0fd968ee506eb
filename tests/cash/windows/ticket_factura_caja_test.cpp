// A paid invoice with a final discount or a withholding passed into a ticket ("Pasar a"), on a new
// shop: the till opens it paid as the invoice was, and its printed ticket, as text and drawn
// (read back from its PDF), shows the withholding above the payable it leaves.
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
            QTemporaryDir carpeta;
            const QString pdf = carpeta.filePath(QStringLiteral("ticket.pdf"));
            auto previa = platform::setPrinter(platform::Printer::pdf(pdf));
            Tactil::Imprimir_Ticket_Grafico(t, 0, QString(), true);
            platform::setPrinter(std::move(previa));
            const QString leido = testing_support::salidaPoppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            const QStringList lineas = leido.split(u'\n');
            EXPECT_EQ(lineaQueEmpieza(lineas, caption), caption + u' ' + importe) << leido.toStdString();
            EXPECT_EQ(lineaQueEmpieza(lineas, retencion), *c.retenido ? retencion + u' ' + QString::fromLatin1(c.retenido) : QString())
                << leido.toStdString();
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

} // namespace
