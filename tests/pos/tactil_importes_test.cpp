// The money of random tickets: the till and the desk editor give the same per-rate figures and
// totals, the till stores them, and all of it equals a recomputation in whole cents.
#include "tactil_fixture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

#include "dialogs/Monedas.h"
#include "documents/Lineas.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Unidad.h"
#include "platform/database.h"

namespace {

// a / b rounded to the nearest whole number, halves away from zero (b > 0).
qint64 divideRedondo(qint64 a, qint64 b)
{
    const qint64 q = (2 * std::llabs(a) + b) / (2 * b);
    return a < 0 ? -q : q;
}

struct LineaAzar {
    qint64 milesimas;   // units in thousandths
    qint64 centimos;    // unit price in cents, taxes included
    int tasa;
};

struct TasaCentimos {
    int tasa;
    qint64 importe, base, iva;
};

// The ticket in whole cents: each line's amount rounded to the cent, the lines summed by rate in
// the order a rate first appears, each rate's base the amount over 1 + rate, the VAT the rest.
std::vector<TasaCentimos> enCentimos(const std::vector<LineaAzar>& lineas)
{
    std::vector<TasaCentimos> tasas;
    for (const LineaAzar& l : lineas) {
        const qint64 importe = divideRedondo(l.milesimas * l.centimos, 1000);
        auto it = std::find_if(tasas.begin(), tasas.end(), [&l](const TasaCentimos& t) { return t.tasa == l.tasa; });
        if (it == tasas.end())
            tasas.push_back({l.tasa, importe, 0, 0});
        else
            it->importe += importe;
    }
    for (TasaCentimos& t : tasas) {
        t.base = divideRedondo(t.importe * 100, 100 + t.tasa);
        t.iva = t.importe - t.base;
    }
    return tasas;
}

double euros(qint64 centimos)
{
    return double(centimos) / 100;
}

class TactilImportesTest : public TactilTest {};

TEST_F(TactilImportesTest, DosMilTicketsAlAzarIgualesEnCajaEnEscritorioYEnCentimos)
{
    QRandomGenerator azar(31);
    const int rates[] = {4, 10, 21};
    auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->attach(Basico::Ruta_Fichero(QStringLiteral("2025.mdb")), QStringLiteral("ano")));
    const auto F = [](double x) { return Monedas::Formato_Moneda_Articulo(QStringLiteral("1"), x); };
    for (int n = 1; n <= 2000; ++n) {
        SCOPED_TRACE(n);
        std::vector<LineaAzar> azarosas;
        const int numTasas = 1 + int(azar.bounded(3));
        const int numLineas = 1 + int(azar.bounded(6));
        for (int i = 0; i < numLineas; ++i)
            azarosas.push_back({1 + qint64(azar.bounded(9999)), 1 + qint64(azar.bounded(99999)),
                                rates[(i < numTasas ? i : int(azar.bounded(numTasas))) % 3]});

        // The till: each line entered into the entry row and stored, as its keys do.
        Tactil::Ticket t = nuevo();
        t.Numero_Ticket = 10 + n;
        std::vector<Universal::Linea> escritorio;
        for (const LineaAzar& l : azarosas) {
            const double uds = double(l.milesimas) / 1000, precio = euros(l.centimos);
            t.Fila_Entrada = {QStringLiteral("X"), QStringLiteral(" Peso"), Basico::Numero_SQL(uds), F(precio), QString(),
                              F(Tactil::Importe_Linea_Tactil(uds, precio, 0))};
            t.Tasa_Articulo = l.tasa;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
            // The desk editor's grid line of the same article.
            Universal::Linea g;
            g[3] = Basico::Numero_SQL(uds);
            g[4] = F(precio);
            g[6] = F(Universal::Importe_Linea(precio, uds, 0));
            g[8] = QString::number(l.tasa);
            escritorio.push_back(g);
        }
        Universal::Cabecera_Totales c;
        c.Ticket = true;
        const Universal::Totales mesa = Universal::Calcula_Totales(Universal::Datos_Documento(escritorio, {}, c));
        const Universal::Totales caja = Tactil::Desglose_Tactil(t);
        const std::vector<TasaCentimos> esperadas = enCentimos(azarosas);

        ASSERT_EQ(caja.Tasas.size(), esperadas.size());
        ASSERT_EQ(mesa.Tasas.size(), esperadas.size());
        qint64 total = 0, base = 0;
        for (std::size_t i = 0; i < esperadas.size(); ++i) {
            const TasaCentimos& e = esperadas[i];
            for (const Universal::Tasa_Totales* r : {&caja.Tasas[i], &mesa.Tasas[i]}) {
                EXPECT_EQ(r->Tasa, e.tasa);
                EXPECT_EQ(r->Importe, euros(e.importe));
                EXPECT_EQ(r->Base, euros(e.base));
                EXPECT_EQ(r->Iva, euros(e.iva));
            }
            total += e.importe;
            base += e.base;
        }
        EXPECT_EQ(caja.A_Pagar, euros(total));
        EXPECT_EQ(mesa.A_Pagar, euros(total));
        EXPECT_EQ(caja.Base, euros(base));
        EXPECT_EQ(mesa.Base, euros(base));
        EXPECT_EQ(t.Total_Texto, total == 0 ? QString() : Monedas::Formato_Moneda_Final(QStringLiteral("1"), euros(total)));

        // The till's stored row: the payable and the rounded bases, exactly.
        Arts::Pendientes despues;
        const Tactil::Resultado r = Tactil::Graba_Ticket(*db, t, QStringLiteral("Efectivo"), 0, despues);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        auto rs = db->openRecordset(QStringLiteral("SELECT TotalMon1, Importe FROM ano.GralTicket WHERE Numero = ? AND Serie = 'A'"),
                                    {r.Numero});
        ASSERT_TRUE(rs && !rs->eof());
        EXPECT_EQ(rs->number(QStringLiteral("TotalMon1")), euros(total));
        EXPECT_EQ(rs->number(QStringLiteral("Importe")), euros(base));
    }
}

} // namespace
