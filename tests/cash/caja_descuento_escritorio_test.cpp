// A desk ticket with a final discount reopened at the till, on a new shop: the till shows and
// reprints the payable the desk stored (its discount above it), and "Cobrar" stores that same sale again, the day's
// readers taking the money handed over once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dias_tienda_fixture.h"
#include "escritorio_fixture.h"
#include "foundation/numero_tecleado.h"
#include "platform/clock.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "pos/Ticket_Tactil.h"
#include "pos/Ticket_Texto.h"

namespace {

using dias_tienda::DiasTiendaTest;

struct Caso {
    const char* nombre;
    std::vector<escritorio_test::Linea> lineas;   // prices with tax
    const char* descuento;                        // as typed in the desk's discount box
    qint64 pagable, base;                         // worked by hand, in cents
};

TEST_F(DiasTiendaTest, TicketDeEscritorioConDescuentoEnLaCaja)
{
    // 12.10 at 21 % less 2.10: 1.74 of it off the base. 12.10 at 21 % and 5.50 at 10 % less 1.76:
    // 1.21 and 0.55 of it, 1.00 and 0.50 off the bases.
    const Caso casos[] = {
        {"absoluto", {{"A1", 1, 12.10, 21}}, "2.10", 1000, 826},
        {"tecleado con coma", {{"A1", 1, 12.10, 21}}, "2,10", 1000, 826},
        {"dos tipos, con coma", {{"A1", 1, 12.10, 21}, {"B2", 1, 5.50, 10}}, "1,76", 1584, 1350},
    };
    QDate dia(2025, 5, 14);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        a(dia, 10);
        auto d = documento("Ticket", c.lineas);
        d.doc.ImpTDescAbs = Basico::Numero_Tecleado(QString::fromLatin1(c.descuento));
        d.doc.TDescAbs = QStringLiteral("Promo");
        escritorio_test::totales(d, false);
        const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        ASSERT_EQ(pagable("Ticket", g.Numero, 2025), c.pagable);

        // The till shows the stored payable and owes nothing of it.
        a(dia, 11);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = g.Numero;
        t.Ano = 2025;
        ASSERT_TRUE(Tactil::Muestra_Ticket(t));
        EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), c.pagable);
        EXPECT_EQ(std::llround(Tactil::Desglose_Tactil(t).Base * 100), c.base);
        EXPECT_FALSE(t.Pendiente_Pago);
        // Its reprint, with and without the breakdown, ends on that payable.
        const QString caption = Universal::Lee_Conf_Impresion(t.Serie).Resenas.value(5).trimmed();
        const QString importe = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, double(c.pagable) / 100);
        for (const int desglose : {0, 1}) {
            t.Desglose = desglose;
            const QStringList impreso = Tactil::Texto_Ticket_No_Grafico(t, 0, true).Texto.split(QStringLiteral("\r\n"));
            const auto total = std::find_if(impreso.begin(), impreso.end(),
                                            [&](const QString& l) { return l.trimmed().startsWith(caption); });
            ASSERT_NE(total, impreso.end()) << impreso.join(u'\n').toStdString();
            EXPECT_TRUE(total->trimmed().endsWith(u' ' + importe)) << total->toStdString();
            // The discount the desk stored, above it.
            const QString descuento = QStringLiteral("Descuento Promo: ")
                                      + Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, *d.doc.ImpTDescAbs);
            EXPECT_TRUE(std::any_of(impreso.begin(), total, [&](const QString& l) { return l.simplified() == descuento; }))
                << impreso.join(u'\n').toStdString();
        }
        t.Desglose = 0;

        // "Cobrar" takes what it shows and stores the sale as it was.
        const cobroTactil::Fin fin = cobraSinImprimir(t, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        EXPECT_EQ(pagable("Ticket", g.Numero, 2025), c.pagable);
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        ASSERT_TRUE(db);
        EXPECT_EQ(Cierre2::Centimos(db->scalar(QStringLiteral("SELECT ImpTDescAbs FROM GralTicket WHERE Numero = ?"), {g.Numero}).toDouble()),
                  Cierre2::Centimos(*d.doc.ImpTDescAbs));
        EXPECT_EQ(Cierre2::Centimos(db->scalar(QStringLiteral("SELECT Importe FROM GralTicket WHERE Numero = ?"), {g.Numero}).toDouble()),
                  c.base);
        const dias_tienda::Cifras leido = lee(dia);
        EXPECT_EQ(leido.Ventas, c.pagable);
        EXPECT_EQ(leido.Caja, c.pagable);
        EXPECT_EQ(declarado(dia, dia), c.pagable);
        dia = dia.addDays(1);
    }
}

} // namespace

namespace {

// An invoice with a final discount or a withholding passed into a ticket ("Pasar a"): the till
// shows the ticket's stored payable, and "Cobrar" stores that same sale again.
struct Pasado {
    const char* nombre;
    const char* descuento;   // as typed in the desk's discount box, "" for none
    const char* retencion;   // the withholding box
    qint64 pagable;          // worked by hand, in cents
};

TEST_F(DiasTiendaTest, FacturaConRetencionPasadaATicketEnLaCaja)
{
    // 100.00 net at 21 %: 121.00; 15 % of the base withheld: 106.00. Less 12,10 off the total
    // (10.00 off the base): 108.90, 13.50 withheld, 95.40.
    const Pasado casos[] = {
        {"descuento", "12,10", "", 10890},
        {"retención", "", "15", 10600},
        {"descuento y retención", "12,10", "15", 9540},
    };
    QDate dia(2025, 5, 14);
    for (const Pasado& c : casos) {
        SCOPED_TRACE(c.nombre);
        a(dia, 10);
        auto d = documento("Fact", {{"A1", 1, 100.00, 21}});
        escritorio_test::conFinal(d, c.descuento, c.retencion);
        escritorio_test::totales(d, false);
        const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        ASSERT_EQ(pagable("Fact", g.Numero, 2025), c.pagable);
        const auto p = Universal::Pasa_Documento(escritorio_test::enEditor("Fact", g.Numero, QString(), 2025),
                                                 {QStringLiteral("Ticket"), QString(), true});
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        ASSERT_EQ(pagable("Ticket", p.Numero, 2025), c.pagable);

        a(dia, 11);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = p.Numero;
        t.Ano = 2025;
        ASSERT_TRUE(Tactil::Muestra_Ticket(t));
        EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), c.pagable);

        const cobroTactil::Fin fin = cobraSinImprimir(t, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        EXPECT_EQ(pagable("Ticket", p.Numero, 2025), c.pagable);
        const dias_tienda::Cifras leido = lee(dia);
        EXPECT_EQ(leido.Ventas, c.pagable);
        EXPECT_EQ(leido.Caja, c.pagable);
        dia = dia.addDays(1);
    }
}

} // namespace
