// The money of random tickets: the till and the desk editor give the same per-rate figures and
// totals, both saves store the same rows, and all of it equals a recomputation in whole cents.
#include "tactil_fixture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

#include "dialogs/Monedas.h"
#include "documents/Graba_Documento.h"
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
    Basico::Cambio_Monedas = 166.386;
    const int rates[] = {4, 10, 21};
    auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->attach(Basico::Ruta_Fichero(QStringLiteral("2025.mdb")), QStringLiteral("ano")));
    const auto F = [](double x) { return Monedas::Formato_Moneda_Articulo(QStringLiteral("1"), x); };
    // Every save joins one unit of work: the disk is written once at its end.
    platform::Transaction todo(*db);
    ASSERT_TRUE(todo.ok());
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

        // The till's save, and the desk editor's of the same ticket with what its totals boxes hold.
        Arts::Pendientes despues;
        const Tactil::Resultado r = Tactil::Graba_Ticket(*db, t, QStringLiteral("Efectivo"), 0, despues);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QStringLiteral("Ticket");
        d.doc.Serie = QStringLiteral("A");
        d.doc.Numero = 100000 + n;
        d.doc.Fecha = QDate(2025, 5, 15);
        d.doc.Lineas = escritorio;
        for (std::size_t i = 0; i < escritorio.size(); ++i)
            d.doc.Lineas[i][1] = QStringLiteral("X");
        d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
        const auto T = [](double x) { return Monedas::Formato_Moneda_Final(QStringLiteral("1"), x); };
        d.Total = T(mesa.Total);
        d.Base = T(mesa.Base);
        d.A_Pagar = T(mesa.A_Pagar);
        d.Forma_Pago = QStringLiteral("Efectivo");
        const Universal::Resultado_Documento rd = Universal::Graba_Documento(*db, d, despues);
        ASSERT_TRUE(rd.ok) << rd.error.toStdString();

        // Both rows: the payable in each currency and the rounded bases, exactly; the same lines.
        const auto fila = [&db](qint32 numero) {
            auto rs = db->openRecordset(QStringLiteral("SELECT TotalMon1, TotalMon2, Importe FROM ano.GralTicket "
                                                       "WHERE Numero = ? AND Serie = 'A'"),
                                        {numero});
            std::vector<double> v;
            if (rs && !rs->eof())
                v = {rs->number(QStringLiteral("TotalMon1")), rs->number(QStringLiteral("TotalMon2")),
                     rs->number(QStringLiteral("Importe"))};
            auto ls = db->openRecordset(QStringLiteral("SELECT Cantidad, PVPMon1, PVPMon2, TotalMon1, TotalMon2, Tasa "
                                                       "FROM ano.DetTicket WHERE Numero = ? AND Serie = 'A' ORDER BY rowid"),
                                        {numero});
            for (; ls && !ls->eof(); ls->moveNext())
                for (const char* c : {"Cantidad", "PVPMon1", "PVPMon2", "TotalMon1", "TotalMon2", "Tasa"})
                    v.push_back(ls->number(QString::fromLatin1(c)));
            return v;
        };
        const std::vector<double> caja_fila = fila(r.Numero), mesa_fila = fila(rd.Numero);
        ASSERT_EQ(caja_fila.size(), 3 + 6 * azarosas.size());
        EXPECT_EQ(caja_fila[0], euros(total));
        EXPECT_EQ(caja_fila[1], double(divideRedondo(total * 10, 166386)));   // pesetas, no decimals
        EXPECT_EQ(caja_fila[2], euros(base));
        EXPECT_EQ(mesa_fila, caja_fila);
    }
}

} // namespace
