// What a shop does to a sale beyond selling it (quotes and orders on its way, credit notes,
// returns, grouping, later edits, "Facturar a", deletions), each through the program's own saves
// on a new shop, and what every reader of the day and the customer's balance say afterwards.
#include "dias_tienda_fixture.h"

#include <functional>

#include "platform/query.h"
#include "reports/BenCoste.h"
#include "reports/EstVentasHoras.h"
#include "reports/InfImp.h"
#include "cash/CierreCont.h"
#include "cash/Entregas.h"
#include "cash/Recibos.h"
#include "masters/Clientes_saldo.h"
#include "sales/Saldo_Cliente.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::DiasTiendaTest;

const QDate kOperacionesDia(2025, 5, 14);

struct Operacion {
    const char* nombre;
    // Works the day; returns the expected figures of the day and the expected balance in cents.
    std::function<void(DiasTiendaTest&, Cifras&, qint64&)> hace;
};

void PrintTo(const Operacion& o, std::ostream* os)
{
    *os << o.nombre;
}

class OperacionesVentaTest : public DiasTiendaTest, public ::testing::WithParamInterface<Operacion> {};

// A desk invoice of today saved collected in cash (or owed): its number.
qint32 operacionesFactura(double uds, double neto, bool cobrada = true)
{
    auto f = DiasTiendaTest::documento("Fact", {{"B2", uds, neto, 21}}, cobrada ? "Efectivo" : "Pendiente");
    f.Cobrado = cobrada;
    return escritorio_test::graba(f).Numero;
}

// Expected figures of a day whose sales and money are these (cents).
Cifras operacionesCifras(qint64 venta, qint64 efectivo, qint64 tarjeta, qint64 pendiente)
{
    dias_tienda::Dia d;
    d.Venta = venta;
    d.Efectivo = efectivo;
    d.Tarjeta = tarjeta;
    d.Pendiente = pendiente;
    return d.Cifras_Esperadas();
}

TEST_P(OperacionesVentaTest, CadaLectorComoLaVenta)
{
    a(kOperacionesDia, 10);
    Cifras esperadas;
    qint64 saldoEsperado = 0;
    GetParam().hace(*this, esperadas, saldoEsperado);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(lee(platform::Clock::today()), esperadas);
    EXPECT_EQ(saldo(), saldoEsperado);
    const Clientes::Detalle_Saldo detalle = Clientes::Calcula_Saldo(dias_tienda::kCliente);
    EXPECT_TRUE(detalle.completo);
    EXPECT_EQ(std::llround(-detalle.total * 100), saldoEsperado);
}

qint64 operacionesSaldoDe(const char* codigo)
{
    auto db = Basico::abreVentas();
    return db ? db->scalar(QStringLiteral("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = ?"), {QString::fromLatin1(codigo)})
                    .toLongLong()
              : -1;
}

// The first customer's owed ticket of 20.00 invoiced (through a quote or not), made out to the
// second, then the invoice deleted.
void operacionesFacturarAOtro(DiasTiendaTest& t, Cifras& c, qint64& s, bool porPresupuesto)
{
    dias_tienda::Cliente_Factura_A_Otro();
    const qint32 n = t.caja({{"A1", 1, 20.00}}, {{"Pendiente", 2000}});
    Universal::Resultado_Paso f;
    if (porPresupuesto) {
        const auto p = t.pasa("Ticket", n, 2025, "Presupuesto");
        EXPECT_EQ(operacionesSaldoDe("1"), 2000);
        f = t.pasa("Pres", p.Numero, p.Ano, "Factura");
    } else {
        f = t.pasa("Ticket", n, 2025, "Factura");
    }
    EXPECT_EQ(operacionesSaldoDe("2"), 2000);
    EXPECT_EQ(operacionesSaldoDe("1"), 0);
    const Clientes::Detalle_Saldo detalle = Clientes::Calcula_Saldo(QStringLiteral("Talleres Sur"));
    EXPECT_EQ(std::llround(-detalle.total * 100), 2000);
    EXPECT_EQ(operacionesSaldoDe("2"), 2000);
    EXPECT_EQ(t.saldo(), 0);
    // The invoice deleted: the ticket holds its debt again, on its own customer.
    ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), f.Numero, QString(), f.Ano, 1).ok);
    EXPECT_EQ(operacionesSaldoDe("2"), 0);
    c = operacionesCifras(2000, 0, 0, 2000);
    s = 2000;
}

// The first customer's owed ticket of 20.00 invoiced to the second, who pays `pagado` of it; the
// invoice passed into a quote and that into a ticket, which is deleted again: the debt left stays
// on the second all along, the first owes nothing.
void operacionesFacturarAOtroPorPresupuestoATicket(DiasTiendaTest& t, Cifras& c, qint64& s, qint64 pagado)
{
    dias_tienda::Cliente_Factura_A_Otro();
    const qint32 n = t.caja({{"A1", 1, 20.00}}, {{"Pendiente", 2000}});
    const auto f = t.pasa("Ticket", n, 2025, "Factura");
    std::map<QString, qint64> pagos {{QStringLiteral("Efectivo"), pagado}};
    if (pagado != 2000)
        pagos[QStringLiteral("Pendiente")] = 2000 - pagado;
    const auto r = t.pagaDespues("Fact", f.Numero, f.Ano, pagos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto p = t.pasa("Fact", f.Numero, f.Ano, "Presupuesto");
    const auto k = t.pasa("Pres", p.Numero, p.Ano, "Ticket");
    for (const bool borrado : {false, true}) {
        SCOPED_TRACE(borrado ? "ticket borrado" : "ticket");
        if (borrado)
            ASSERT_TRUE(DiasTiendaTest::borraTicket(k.Numero, k.Ano, false).ok);
        EXPECT_EQ(operacionesSaldoDe("2"), 2000 - pagado);
        EXPECT_EQ(operacionesSaldoDe("1"), 0);
    }
    c = operacionesCifras(2000, pagado, 0, 2000 - pagado);
    s = 0;
}

// An owed invoice of 3 × 10.00 + 21 %, and its credit note cut to one unit: left on account, also
// when marked collected in cash (no cash the sale never took goes back).
void operacionesAbonoParcial(bool efectivo)
{
    auto f = DiasTiendaTest::documento("Fact", {{"B2", 3, 10.00, 21}}, "Pendiente");
    const qint32 n = escritorio_test::graba(f).Numero;
    auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Fact", n, QString()),
                                             {QStringLiteral("Factura de abono"), QString(), true});
    abono.doc.Lineas[0][3] = QStringLiteral("-1");
    abono.doc.Lineas[0][6] = QStringLiteral("-10");
    escritorio_test::totales(abono, false);
    if (efectivo) {
        abono.Forma_Pago = QStringLiteral("Efectivo");
        abono.Cobrado = true;
    }
    escritorio_test::graba(abono);
}

// The VAT report of today with tickets: each row's number and its total (base, VAT, surcharge).
std::map<QString, qint64> operacionesIva()
{
    auto db = Basico::abreVentas();
    EXPECT_TRUE(db);
    std::map<QString, qint64> filas;
    if (!db)
        return filas;
    Informes::Fija_Ticket(true);
    InfImp::Filtros f;
    f.Inicio = f.Fin = platform::Clock::today();
    for (const QStringList& x : InfImp::Calcula_Informe(*db, f).Ventas)
        if (!x.value(1).isEmpty())
            for (int i = 5; i < 8; ++i)
                filas[x[1]] += Cierre2::Centimos(Basico::Numero_Tecleado(x.value(i)));
    Informes::Fija_Ticket(false);
    return filas;
}

// The rows today's profit by purchases and by cost list.
std::vector<QString> operacionesFilasBeneficio()
{
    auto db = Basico::abreVentas();
    EXPECT_TRUE(db);
    std::vector<QString> filas;
    if (!db)
        return filas;
    Informes::Fija_Ticket(true);
    Beneficios::Filtros b;
    b.Inicio = b.Fin = platform::Clock::today();
    for (const Beneficios::Fila& x : Beneficios::Calcula_Beneficios(*db, b).Ventas)
        filas.push_back(x.Numero + u' ' + x.Importe);
    BenCoste::Filtros c;
    c.Inicio = c.Fin = platform::Clock::today();
    for (const BenCoste::Fila& x : BenCoste::Calcula_Beneficios_Coste(*db, c).filas)
        filas.push_back(x.Numero + u' ' + x.Venta);
    Informes::Fija_Ticket(false);
    return filas;
}

// An owed invoice of 10.00 + 21 % of yesterday paid in cash today: a payment, no sale of today;
// with `cambios`, the exchange factor of each day.
void operacionesCobroPosterior(DiasTiendaTest& t, Cifras& c, qint64& s, std::optional<std::pair<double, double>> cambios)
{
    const double antes = Basico::Cambio_Monedas;
    if (cambios)
        Basico::Cambio_Monedas = cambios->first;
    const qint32 n = operacionesFactura(1, 10.00, false);
    DiasTiendaTest::a(kOperacionesDia.addDays(1), 17);
    if (cambios)
        Basico::Cambio_Monedas = cambios->second;
    EXPECT_TRUE(t.pagaDespues("Fact", n, 2025, {{"Efectivo", 1210}}).ok);
    EXPECT_EQ(operacionesFilasBeneficio(), std::vector<QString>());
    Basico::Cambio_Monedas = antes;
    c = operacionesCifras(0, 1210, 0, -1210);
    s = 0;
}

// A ticket of 12.10 (paid in cash or owed) passed into `medio` and that into an invoice.
void operacionesDeclaradaUnaVez(DiasTiendaTest& t, Cifras& c, qint64& s, const char* medio, bool debido)
{
    const qint32 n = t.caja({{"A1", 1, 12.10}}, {{debido ? "Pendiente" : "Efectivo", 1210}});
    const auto m = t.pasa("Ticket", n, 2025, medio);
    const auto f = t.pasa(QLatin1String(medio) == QLatin1String("Presupuesto") ? "Pres" : "Alb", m.Numero, m.Ano, "Factura");
    EXPECT_EQ(operacionesIva(), (std::map<QString, qint64> {{QString::number(f.Numero) + u'F', 1210}}));
    c = operacionesCifras(1210, debido ? 0 : 1210, 0, debido ? 1210 : 0);
    s = debido ? 1210 : 0;
}

// A collected invoice of 9.09 + 21 % passed into a ticket, straight or through `medio`: the
// invoice declares the sale, the ticket holding it does not.
void operacionesFacturaATicket(DiasTiendaTest& t, Cifras& c, qint64& s, const char* medio)
{
    const qint32 n = operacionesFactura(1, 9.09);
    if (medio) {
        const auto m = t.pasa("Fact", n, 2025, medio);
        t.pasa(QLatin1String(medio) == QLatin1String("Presupuesto") ? "Pres" : "Alb", m.Numero, m.Ano, "Ticket");
    } else {
        t.pasa("Fact", n, 2025, "Ticket");
    }
    EXPECT_EQ(operacionesIva(), (std::map<QString, qint64> {{QString::number(n) + u'F', 1100}}));
    c = operacionesCifras(1100, 1100, 0, 0);
    s = 0;
}

// The bands of the sales by hour of `dia` with the tickets counted in each.
std::vector<QString> operacionesHoras(const QDate& dia)
{
    auto db = Basico::abreVentas();
    EXPECT_TRUE(db);
    std::vector<QString> filas;
    if (db)
        for (const EstVentasHoras::Fila& f : EstVentasHoras::Calcula_Estadistica(*db, QString(), dia, dia).filas)
            filas.push_back(f.Franja + u' ' + f.Ventas);
    return filas;
}

const Operacion kOperaciones[] = {
    {"TicketPorPresupuestoAFactura",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = t.caja({{"A1", 1, 10.00}}, {{"Efectivo", 1000}});
         const auto p = t.pasa("Ticket", n, 2025, "Presupuesto");
         t.pasa("Pres", p.Numero, p.Ano, "Factura");
         c = operacionesCifras(1000, 1000, 0, 0);
         s = 0;
     }},
    {"TicketDebidoPorPresupuestoAFactura",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = t.caja({{"A1", 1, 20.00}}, {{"Pendiente", 2000}});
         const auto p = t.pasa("Ticket", n, 2025, "Presupuesto");
         t.pasa("Pres", p.Numero, p.Ano, "Factura");
         c = operacionesCifras(2000, 0, 0, 2000);
         s = 2000;
     }},
    // The invoice made through the quote holds the ticket's debt: paying it the next day clears it.
    {"TicketDebidoPorPresupuestoAFacturaCobradaDespues",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = t.caja({{"A1", 1, 20.00}}, {{"Pendiente", 2000}});
         const auto p = t.pasa("Ticket", n, 2025, "Presupuesto");
         const auto f = t.pasa("Pres", p.Numero, p.Ano, "Factura");
         DiasTiendaTest::a(kOperacionesDia.addDays(1));
         const auto r = t.pagaDespues("Fact", f.Numero, f.Ano, {{"Efectivo", 2000}});
         EXPECT_TRUE(r.ok) << r.error.toStdString();
         c = operacionesCifras(0, 2000, 0, -2000);
         s = 0;
     }},
    // An owed invoice passed into a delivery note and that into a ticket, as the converter is handed
    // a source loaded without its totals: the ticket holds its debt.
    {"FacturaDebidaPorAlbaranATicket",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = operacionesFactura(1, 10.00, false);
         const auto alb = t.pasa("Fact", n, 2025, "Albarán");
         t.pasa("Alb", alb.Numero, alb.Ano, "Ticket");
         c = operacionesCifras(1210, 0, 0, 1210);
         s = 1210;
     }},
    // The VAT report declares the sale once: through the invoice, not the ticket as well.
    {"TicketPorPresupuestoAFacturaSeDeclaraUnaVez",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesDeclaradaUnaVez(t, c, s, "Presupuesto", false); }},
    {"TicketPorAlbaranAFacturaSeDeclaraUnaVez",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesDeclaradaUnaVez(t, c, s, "Albarán", true); }},
    {"FacturaATicketSeDeclaraUnaVez",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesFacturaATicket(t, c, s, nullptr); }},
    {"FacturaPorAlbaranATicketSeDeclaraUnaVez",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesFacturaATicket(t, c, s, "Albarán"); }},
    {"FacturaPorPresupuestoATicketSeDeclaraUnaVez",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesFacturaATicket(t, c, s, "Presupuesto"); }},
    // A later payment lists no row of nothing in either profit report, also when the exchange
    // factor changed since the sale.
    {"CobroPosteriorSinFilaDeBeneficio",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesCobroPosterior(t, c, s, std::nullopt); }},
    {"CobroPosteriorConOtroCambioSinFilaDeBeneficio",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesCobroPosterior(t, c, s, std::pair {1.37, 2.11}); }},
    {"TicketDeAbonoDeUnaVentaCobrada",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = t.caja({{"A1", 1, 21.00}}, {{"Efectivo", 2100}});
         t.pasa("Ticket", n, 2025, "Ticket de abono");
         c = operacionesCifras(0, 0, 0, 0);
         s = 0;
     }},
    {"FacturaDeAbonoDeUnaFacturaCobrada",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = operacionesFactura(1, 10.00);
         t.pasa("Fact", n, 2025, "Factura de abono");
         c = operacionesCifras(0, 0, 0, 0);
         s = 0;
     }},
    {"FacturaDeAbonoDeUnaFacturaDebida",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         auto f = DiasTiendaTest::documento("Fact", {{"B2", 1, 10.00, 21}}, "Pendiente");
         const qint32 n = escritorio_test::graba(f).Numero;
         t.pasa("Fact", n, 2025, "Factura de abono");
         c = operacionesCifras(0, 0, 0, 0);
         s = 0;
     }},
    // A credit ticket of nothing (its lines taken out but a text line) is a document of its own:
    // the ticket keeps its sale and its name in the day's lists.
    {"TicketDeAbonoSinImporte",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = t.caja({{"A1", 1, 10.00}}, {{"Efectivo", 1000}});
         auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Ticket", n, QString()),
                                                  {QStringLiteral("Ticket de abono"), QString(), true});
         ASSERT_FALSE(abono.doc.Lineas.empty());
         abono.doc.Lineas.resize(1);
         for (int k = 1; k < int(abono.doc.Lineas[0].size()); ++k)
             abono.doc.Lineas[0][size_t(k)].clear();
         abono.doc.Lineas[0][2] = QStringLiteral("Nada que devolver");
         escritorio_test::totales(abono, false);
         ASSERT_TRUE(escritorio_test::graba(abono).ok);
         const CierreCont::Resultado f = CierreCont::Calcula_Cierre_Contable(platform::Clock::today(), QStringLiteral("Efectivo"), std::nullopt);
         ASSERT_TRUE(f.ok) << f.mensaje.toStdString();
         std::map<QString, qint64> lista;
         for (const CierreCont::Documento& d : f.Documentos)
             if (d.Importe != 0)
                 lista[d.Concepto] += d.Importe;
         EXPECT_EQ(lista, (std::map<QString, qint64> {{QStringLiteral("Ticket %1").arg(n), 1000}}));
         c = operacionesCifras(1000, 1000, 0, 0);
         s = 0;
     }},
    // A return of part of an owed invoice: what is not given back stays owed.
    {"AbonoParcialDeUnaFacturaDebidaQuedaACuenta",
     [](DiasTiendaTest&, Cifras& c, qint64& s) {
         operacionesAbonoParcial(false);
         c = operacionesCifras(2420, 0, 0, 2420);
         s = 2420;
     }},
    {"AbonoParcialDeUnaFacturaDebidaMarcadoEnEfectivoQuedaACuenta",
     [](DiasTiendaTest&, Cifras& c, qint64& s) {
         operacionesAbonoParcial(true);
         c = operacionesCifras(2420, 0, 0, 2420);
         s = 2420;
     }},
    // A collected invoice grown on a later day, saved without the payment window: the header says
    // paid, so the difference was taken.
    {"FacturaCobradaCambiadaOtroDia",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = operacionesFactura(1, 25.00);
         DiasTiendaTest::a(kOperacionesDia.addDays(1));
         auto o = escritorio_test::enEditor("Fact", n, QString());
         o.d.doc.Lineas[0][4] = QStringLiteral("30");
         o.d.doc.Lineas[0][6] = QStringLiteral("30");
         escritorio_test::totales(o.d, false);
         escritorio_test::graba(o.d);
         c = operacionesCifras(605, 605, 0, 0);
         s = 0;
     }},
    // Its first day keeps its articles adding up to its sale, the lines it holds now taken in
    // that day's proportion.
    {"FacturaCobradaCambiadaOtroDiaCuadraSuPrimerDia",
     [](DiasTiendaTest&, Cifras& c, qint64& s) {
         const qint32 n = operacionesFactura(1, 1.98);
         DiasTiendaTest::a(kOperacionesDia.addDays(1));
         auto o = escritorio_test::enEditor("Fact", n, QString());
         o.d.doc.Lineas[0][4] = o.d.doc.Lineas[0][6] = QStringLiteral("3.35");
         escritorio_test::totales(o.d, false);
         escritorio_test::graba(o.d);
         const Cierre2::Resultado primero = Cierre2::Cierre(kOperacionesDia, std::nullopt);
         EXPECT_EQ(primero.Total_Ventas, 240);
         ASSERT_EQ(primero.Articulos.size(), 1u);
         EXPECT_EQ(primero.Articulos[0].Centimos, 240);
         c = operacionesCifras(405 - 240, 405 - 240, 0, 0);
         s = 0;
     }},
    // A ticket deleted the next day stays a ticket of its own day and hour; the deletion sells no
    // ticket.
    {"TicketBorradoOtroDiaSigueEnSuHora",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         DiasTiendaTest::a(kOperacionesDia, 9, 15);
         const qint32 n = t.caja({{"A1", 1, 12.00}}, {{"Efectivo", 1200}});
         DiasTiendaTest::a(kOperacionesDia.addDays(1), 17, 40);
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), n, QString(), 2025, -1).ok);
         EXPECT_EQ(operacionesHoras(kOperacionesDia), std::vector<QString> {QStringLiteral("09:00-09:59 1.00")});
         EXPECT_EQ(operacionesHoras(kOperacionesDia.addDays(1)), std::vector<QString>());
         c = operacionesCifras(-1200, -1200, 0, 0);
         s = 0;
     }},
    // A ticket raised the next day, then re-dated to today at the desk and deleted today: its
    // first day's sale moved here and went again, the raise given back here; no day sells a
    // ticket by hour.
    {"TicketCambiadoDeFechaYBorradoElMismoDiaNoVende",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         DiasTiendaTest::a(kOperacionesDia.addDays(-2), 9, 15);
         const qint32 n = t.caja({{"A1", 1, 97.01}}, {{"Efectivo", 9701}});
         DiasTiendaTest::a(kOperacionesDia.addDays(-1), 10);
         auto mas = escritorio_test::enEditor("Ticket", n, QString());
         mas.d.doc.Lineas[0][4] = mas.d.doc.Lineas[0][6] = QStringLiteral("162.31");
         escritorio_test::totales(mas.d, false);
         ASSERT_TRUE(escritorio_test::graba(mas.d).ok);
         DiasTiendaTest::a(kOperacionesDia, 11, 30);
         auto o = escritorio_test::enEditor("Ticket", n, QString());
         o.d.doc.Fecha = kOperacionesDia;
         escritorio_test::totales(o.d, false);
         ASSERT_TRUE(escritorio_test::graba(o.d).ok);
         EXPECT_EQ(operacionesHoras(kOperacionesDia), std::vector<QString> {QStringLiteral("09:00-09:59 1.00")});
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), n, QString(), 2025, -1).ok);
         for (int k = -2; k <= 0; ++k)
             EXPECT_EQ(operacionesHoras(kOperacionesDia.addDays(k)), std::vector<QString>()) << k;
         EXPECT_EQ(t.lee(kOperacionesDia.addDays(-2)), Cifras {});
         EXPECT_EQ(t.lee(kOperacionesDia.addDays(-1)), operacionesCifras(6530, 6530, 0, 0));
         c = operacionesCifras(-6530, -6530, 0, 0);
         s = 0;
     }},
    // A new shop's first day: a quote made into a delivery note and that into an invoice, no
    // payment taken: owed, on the balance.
    {"PresupuestoAlbaranFacturaSinCobro",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         auto p = DiasTiendaTest::documento("Pres", {{"B2", 1, 17.80, 21}}, "Efectivo");
         const qint32 n = escritorio_test::graba(p).Numero;
         const auto alb = t.pasa("Pres", n, 2025, "Albarán");
         t.pasa("Alb", alb.Numero, alb.Ano, "Factura");
         c = operacionesCifras(2154, 0, 0, 2154);
         s = 2154;
     }},
    // Tickets grouped with what the window asks now (what they left owed) all "Pendiente": what
    // the tickets took stays taken on their day, only what they left owed is owed.
    {"GrupoDeTicketsConFilasPendientes",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 a = t.caja({{"A1", 1, 13.00}}, {{"Efectivo", 1300}});
         const qint32 b = t.caja({{"A1", 1, 5.00}}, {{"Pendiente", 500}});
         const auto r = t.agrupa("Ticket", {a, b}, 2025, {{"Pendiente", 500}});
         EXPECT_TRUE(r.ok) << r.error.toStdString();
         c = operacionesCifras(1800, 1300, 0, 500);
         s = 500;
     }},
    // Tickets grouped into an invoice (10.00 in cash, 50.00 by card). The next day a line of 30.00
    // is taken off: the window shows the 60.00 taken apart and asks to give 30.00 back (proposed
    // in cash), which the card gives back. Later that day the other line is raised by 40.00: the
    // 30.00 taken now shown apart, the window asks the 40.00 added, taken in cash.
    {"AgrupadaRebajadaOtroDiaYLuegoSubida",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 a = t.caja({{"B2", 1, 10.00}}, {{"Efectivo", 1000}});
         const qint32 b = t.caja({{"A1", 1, 20.00}, {"C3", 1, 30.00}}, {{"Tarjeta", 5000}});
         const auto f = t.agrupa("Ticket", {a, b}, 2025, {});
         ASSERT_TRUE(f.ok) << f.error.toStdString();
         DiasTiendaTest::a(kOperacionesDia.addDays(1), 10);
         // The invoice reopened, its lines changed, paid through the window: what it asks handed
         // over (or given back) by a method. What it proposed and asked.
         const auto cambia = [&t, &f](const std::function<void(std::vector<Universal::Linea>&)>& lineas, const char* forma,
                                      std::map<QString, qint64>& propuesto, qint64& pide) {
             Universal::Origen_Paso o = escritorio_test::enEditor("Fact", f.Numero, QString());
             lineas(o.d.doc.Lineas);
             escritorio_test::totales(o.d, false);
             const Universal::Documento_Cobro doc = escritorio_test::documentoCobro(o.d);
             propuesto = t.filasOfrecidas(doc);
             pide = std::llround(Universal::Debido_Ahora(doc, Universal::Tomado_Antes(t.m_nombres, doc)) * 100);
             const auto r = t.ventanaCobro(o.d, {{QString::fromLatin1(forma), pide}});
             ASSERT_TRUE(r.ok) << r.error.toStdString();
         };
         const auto linea = [](std::vector<Universal::Linea>& l, const char* codigo) {
             const auto x = std::find_if(l.begin(), l.end(), [codigo](const Universal::Linea& y) { return y[1] == QLatin1String(codigo); });
             EXPECT_NE(x, l.end()) << codigo;
             return x;
         };
         std::map<QString, qint64> propuesto;
         qint64 pide = 0;
         cambia([&linea](auto& l) { l.erase(linea(l, "C3")); }, "Tarjeta", propuesto, pide);
         EXPECT_EQ(propuesto, (std::map<QString, qint64> {{"Efectivo", -3000}}));
         EXPECT_EQ(pide, -3000);
         DiasTiendaTest::a(kOperacionesDia.addDays(1), 17);
         cambia(
             [&linea](auto& l) {
                 *linea(l, "A1") = escritorio_test::escritorio("Fact", "", {{"A1", 1, 60.00, 21}}, "Efectivo", true, true).doc.Lineas.front();
             },
             "Efectivo", propuesto, pide);
         EXPECT_EQ(propuesto, (std::map<QString, qint64> {{"Pendiente", 4000}}));
         EXPECT_EQ(pide, 4000);
         c = operacionesCifras(1000, 4000, -3000, 0);
         s = 0;
     }},
    // Payments on account of 20.00 by card and 10.00 in cash: the simple closing's box holds the
    // cash alone, the card's taken off its movements.
    {"EntregaConTarjetaFueraDelCierreSimple",
     [](DiasTiendaTest&, Cifras& c, qint64& s) {
         Principal::Abre_Caja_Dia();
         for (const auto& [forma, importe] : {std::pair {"Tarjeta", "20,00"}, std::pair {"Efectivo", "10,00"}})
             ASSERT_EQ(Entregas::Graba_Entrega({}, {dias_tienda::kCliente, QStringLiteral("14/05/2025"), QString::fromLatin1(forma),
                                                    QString::fromLatin1(importe)}),
                       std::nullopt);
         const Cierre::Calculo simple = Cierre::Calcula_Cierre(kOperacionesDia);
         ASSERT_TRUE(simple.ok) << simple.mensaje.toStdString();
         EXPECT_EQ(simple.Total_Movimientos, 1000);
         EXPECT_EQ(simple.Total_Cierre - simple.Inicio, 1000);
         ASSERT_FALSE(simple.Movimientos.empty());
         EXPECT_EQ(simple.Movimientos.back().Texto, QStringLiteral("Entregas a cuenta no en efectivo"));
         EXPECT_EQ(simple.Movimientos.back().Importe, -2000);
         dias_tienda::Dia d;
         d.Movimientos = 1000;
         d.Movimientos_Tarjeta = 2000;
         c = d.Cifras_Esperadas();
         s = -3000;
     }},
    // A credit invoice of a ticket's invoice (its prices with VAT) deleted the next day: both days'
    // articles add up to their sales, the first day's as they were.
    {"AbonoDeFacturaConIvaIncluidoBorradoOtroDia",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = t.caja({{"A1", 1, 11.00}}, {{"Efectivo", 1100}});
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         const auto abono = t.pasa("Fact", f.Numero, f.Ano, "Factura de abono");
         DiasTiendaTest::a(kOperacionesDia.addDays(1));
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), abono.Numero, QString(), abono.Ano, 1).ok);
         for (const auto& [dia, ventas] : {std::pair {kOperacionesDia, qint64(0)}, std::pair {kOperacionesDia.addDays(1), qint64(1100)}}) {
             const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
             EXPECT_EQ(r.Total_Ventas, ventas);
             qint64 articulos = 0;
             for (const Cierre2::Articulo& x : r.Articulos)
                 articulos += x.Centimos;
             EXPECT_EQ(articulos, ventas) << dia.toString(Qt::ISODate).toStdString();
         }
         c = operacionesCifras(1100, 1100, 0, 0);
         s = 0;
     }},
    // A customer billed to another: the invoice made out to the other takes the debt with it, also
    // through a quote; deleted, the ticket's customer owes it again.
    {"FacturarAOtroCliente", [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesFacturarAOtro(t, c, s, false); }},
    {"FacturarAOtroClientePorPresupuesto", [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesFacturarAOtro(t, c, s, true); }},
    // What the invoice made out to the other was paid stays paid through a quote into a ticket.
    {"FacturarAOtroClientePagadaPorPresupuestoATicket",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesFacturarAOtroPorPresupuestoATicket(t, c, s, 2000); }},
    {"FacturarAOtroClienteMediaPagadaPorPresupuestoATicket",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) { operacionesFacturarAOtroPorPresupuestoATicket(t, c, s, 1200); }},
    // A quote holding a ticket's sale: the ticket can't be deleted while it does.
    {"TicketEnUnPresupuestoNoSeBorra",
     [](DiasTiendaTest& t, Cifras& c, qint64& s) {
         const qint32 n = t.caja({{"A1", 1, 10.00}}, {{"Efectivo", 1000}});
         const auto p = t.pasa("Ticket", n, 2025, "Presupuesto");
         EXPECT_EQ(Universal::Borra_Documento(QStringLiteral("Ticket"), n, QString(), 2025, -1).error,
                   QStringLiteral("No se puede eliminar: este documento se pasó al presupuesto nº %1 del año 2025, que sigue llevando "
                                  "su venta. Elimine antes ese documento. No se ha borrado nada.")
                       .arg(p.Numero));
         c = operacionesCifras(1000, 1000, 0, 0);
         s = 0;
     }},
    // A quote saved without its payment taken owes nothing: no sale, no debt.
    {"PresupuestoSinCobroNoEsDeuda",
     [](DiasTiendaTest&, Cifras& c, qint64& s) {
         auto p = DiasTiendaTest::documento("Pres", {{"B2", 1, 17.80, 21}}, "Pendiente");
         escritorio_test::graba(p);
         c = Cifras {};
         s = 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(Operaciones, OperacionesVentaTest, ::testing::ValuesIn(kOperaciones),
                         [](const ::testing::TestParamInfo<Operacion>& i) { return std::string(i.param.nombre); });


// A sale an invoice holds is never invoiced again, whichever way it comes back: "Pasar a" or the
// grouping window; the VAT report declares it once.
class OperacionesFacturadaTest : public DiasTiendaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OperacionesFacturadaTest, NoSeFacturaOtraVez)
{
    a(kOperacionesDia, 10);
    const bool aAlbaran = QString::fromUtf8(GetParam()) == QStringLiteral("Albarán");
    // Another of its kind first (numbered 1), which can be invoiced.
    auto alb = documento("Alb", {{"B2", 1, 5.00, 21}});
    const qint32 otro = aAlbaran ? escritorio_test::graba(alb).Numero : caja({{"A1", 1, 6.05}}, {{"Efectivo", 605}});
    const qint32 n = operacionesFactura(1, 9.09);
    const auto medio = pasa("Fact", n, 2025, GetParam());
    ASSERT_NE(medio.Numero, n);
    const auto vuelta = Universal::Pasa_Documento(escritorio_test::enEditor(aAlbaran ? "Alb" : "Ticket", medio.Numero, QString()),
                                                  {QStringLiteral("Factura"), QString(), true});
    EXPECT_FALSE(vuelta.ok);
    EXPECT_EQ(vuelta.error, QStringLiteral("No se puede facturar %1 nº %2 del año 2025: su venta ya está en la factura nº %3 del "
                                           "año 2025. No se ha guardado el documento.")
                                .arg(aAlbaran ? "el albarán" : "el ticket")
                                .arg(medio.Numero)
                                .arg(n));
    // Nor grouped.
    FactSer::Factura_Agrupada agrupada;
    const auto pendientes = FactSer::Acota(2025, QString::fromLatin1(aAlbaran ? "Alb" : "Ticket"), dias_tienda::kCliente);
    ASSERT_TRUE(pendientes);
    // The grouping window does not list it; it lists the other.
    std::vector<qint32> listados;
    for (const FactSer::Pendiente& p : *pendientes)
        listados.push_back(p.Numero);
    EXPECT_EQ(listados, std::vector<qint32> {otro});
    // Its save refuses it as a window listing it before would pass it on.
    FactSer::Pendiente p;
    p.Numero = medio.Numero;
    p.Letra = QString::fromLatin1(aAlbaran ? "A" : "T");
    p.Cliente = p.FacturarA = dias_tienda::kCliente;
    ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, true, agrupada));
    if (!agrupada.Origenes.empty()) {
        auto g = documento("Fact", {});
        g.doc.Lineas = agrupada.Lineas;
        g.doc.Obra = agrupada.Obra;
        g.Origenes = agrupada.Origenes;
        escritorio_test::totales(g, false);
        EXPECT_FALSE(Universal::Graba_Documento(g).ok);
    }
    auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM GralFact")).toInt(), 1);
    EXPECT_EQ(lee(platform::Clock::today()).Ventas, 1100 + 605);
}

INSTANTIATE_TEST_SUITE_P(Operaciones, OperacionesFacturadaTest, ::testing::Values("Albarán", "Ticket"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(QLatin1String(i.param) == QLatin1String("Ticket") ? "PorTicket" : "PorAlbaran");
                         });


// A later payment is money of the day and hour it is taken, never a sale: the hourly report
// counts no ticket for it and profit lists no row.
TEST_F(DiasTiendaTest, CobroPosteriorNoEsUnaVenta)
{
    a(kOperacionesDia, 9, 15);
    const qint32 n = caja({{"A1", 1, 12.00}}, {{"Pendiente", 1200}});
    a(kOperacionesDia.addDays(1), 17, 40);
    const auto r = pagaDespues("Ticket", n, 2025, {{"Efectivo", 1200}});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT GROUP_CONCAT(Hora) FROM Cobros WHERE Fecha = '20250515'")).toString(),
              QStringLiteral("17:40,17:40"));
    const EstVentasHoras::Resultado horas = EstVentasHoras::Calcula_Estadistica(*db, QString(), kOperacionesDia.addDays(1),
                                                                                kOperacionesDia.addDays(1));
    EXPECT_TRUE(horas.filas.empty());
    EXPECT_EQ(horas.Dias, 0);
    Beneficios::Filtros b;
    b.Inicio = b.Fin = kOperacionesDia.addDays(1);
    b.Serie = QString();
    EXPECT_TRUE(Beneficios::Calcula_Beneficios(*db, b).Ventas.empty());
    const Cifras dia = lee(kOperacionesDia.addDays(1));
    EXPECT_EQ(dia.Caja, 1200);
    EXPECT_EQ(dia.Ventas, 0);
}


// A document re-dated takes its sale and money to its new date, as a new one dated there would.
TEST_F(DiasTiendaTest, DocumentoCambiadoDeFechaLlevaSuDinero)
{
    const QDate antes(2025, 5, 3), despues(2025, 5, 5);
    a(antes, 10);
    auto tiquet = documento("Ticket", {{"A1", 1, 6.20, 21}}, "Efectivo", true);
    const qint32 t = escritorio_test::graba(tiquet).Numero;
    const qint32 f = ventanaCobro(documento("Fact", {{"B2", 1, 10.00, 21}}, "Tarjeta"), {{"Tarjeta", 1210}}).Numero;
    const qint64 venta = pagable("Ticket", t, 2025) + pagable("Fact", f, 2025);
    EXPECT_EQ(lee(antes).Ventas, venta);
    a(despues, 10);
    for (const char* tipo : {"Ticket", "Fact"}) {
        auto o = escritorio_test::enEditor(tipo, QLatin1String(tipo) == QLatin1String("Ticket") ? t : f, QString());
        o.d.doc.Fecha = despues;
        escritorio_test::totales(o.d, false);
        escritorio_test::graba(o.d);
    }
    EXPECT_EQ(lee(antes), Cifras {});
    const Cifras dia = lee(despues);
    EXPECT_EQ(dia.Ventas, venta);
    EXPECT_EQ(dia.Caja, venta - 1210);
    EXPECT_EQ(dia.Formas, (std::map<QString, qint64> {{QStringLiteral("Efectivo"), venta - 1210}, {QStringLiteral("Tarjeta"), 1210}}));
}


// A sale passed into a document of another series is read in the series of the document that
// holds it now: the closings by series, the per-method list and profit by series.
TEST_F(DiasTiendaTest, VentaPasadaEnLaSerieQueLaLleva)
{
    a(kOperacionesDia, 10);
    std::vector<qint32> facturas;
    for (const double precio : {10.00, 20.10}) {
        const qint32 n = caja({{"A1", 1, precio}}, {{"Efectivo", qint64(std::llround(precio * 100))}});
        const auto r = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", n, QString()),
                                                 {QStringLiteral("Factura"), QStringLiteral("B"), true});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        facturas.push_back(r.Numero);
    }
    const QDate hoy = platform::Clock::today();
    EXPECT_EQ(Cierre2::Cierre(hoy, QStringLiteral("B")).Total_Ventas, 3010);
    EXPECT_EQ(Cierre2::Cierre(hoy, QString()).Total_Ventas, 0);
    EXPECT_EQ(Cierre2::Cierre(hoy, std::nullopt).Total_Ventas, 3010);
    const CierreCont::Resultado formas = CierreCont::Calcula_Cierre_Contable(hoy, QStringLiteral("Efectivo"), std::nullopt);
    ASSERT_TRUE(formas.ok);
    EXPECT_EQ(formas.Total_Lista, 3010);
    for (const auto& d : formas.Documentos)
        EXPECT_TRUE(d.Concepto.startsWith(QLatin1String("Fact "))) << d.Concepto.toStdString();
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    for (const auto& [serie, total] : {std::pair {QStringLiteral("B"), QStringLiteral("30.10")}, std::pair {QString(), QStringLiteral("0.00")}}) {
        Beneficios::Filtros b;
        b.Inicio = b.Fin = hoy;
        b.Serie = serie;
        EXPECT_EQ(Basico::Numero_Tecleado(Beneficios::Calcula_Beneficios(*db, b).Total_Ventas), Basico::Numero_Tecleado(total))
            << serie.toStdString();
    }
}


// The record keeps each amount in both currencies as the documents store them: a later change of
// the factor or of the active currency changes no past figure.
TEST_F(DiasTiendaTest, ElRegistroGuardaAmbasMonedas)
{
    ASSERT_EQ(Basico::Moneda_Activa, QStringLiteral("2"));
    const double cambio = Basico::Cambio_Monedas;
    a(kOperacionesDia, 10);
    Basico::Cambio_Monedas = 166.386;
    auto f = documento("Fact", {{"B2", 1, 250.00, 0}}, "Efectivo");
    f.Cobrado = true;
    escritorio_test::graba(f);
    auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
    ASSERT_TRUE(db);
    const qint64 peseta = std::llround(db->scalar(QStringLiteral("SELECT TotalMon1 FROM GralFact")).toDouble() * 100);
    EXPECT_EQ(peseta, 4159650);
    Basico::Cambio_Monedas = 1;
    EXPECT_EQ(lee(kOperacionesDia).Ventas, 25000);
    Basico::Moneda_Activa = QStringLiteral("1");
    EXPECT_EQ(Cierre2::Cierre(kOperacionesDia, std::nullopt).Total_Ventas, peseta);
    Basico::Cambio_Monedas = cambio;
}


// Deleting a sale of an earlier day: that day keeps its sale, articles and rates as they were;
// the deletion's day gives them back together. Every closing's articles add up to its sales, and
// each method's rate totals to its list.
TEST_F(DiasTiendaTest, BorradoDeOtroDiaDevuelveTodoJunto)
{
    a(kOperacionesDia, 10);
    const qint32 n = operacionesFactura(2, 5.00);
    caja({{"A1", 1, 5.00}}, {{"Efectivo", 500}});
    const auto cuadra = [](const QDate& dia, qint64 ventas) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        EXPECT_EQ(r.Total_Ventas, ventas);
        qint64 articulos = 0;
        for (const Cierre2::Articulo& x : r.Articulos)
            articulos += x.Centimos;
        EXPECT_EQ(articulos, ventas);
        const CierreCont::Resultado c = CierreCont::Calcula_Cierre_Contable(dia, QStringLiteral("Efectivo"), std::nullopt);
        EXPECT_EQ(c.Total_Lista, ventas);
        EXPECT_EQ(c.Total, ventas);
    };
    cuadra(kOperacionesDia, 1710);
    a(kOperacionesDia.addDays(1), 10);
    ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), n, QString(), 2025, 1).ok);
    cuadra(kOperacionesDia, 1710);
    cuadra(kOperacionesDia.addDays(1), -1210);
}


// A sale paid with a voucher, deleted: the voucher can be redeemed again, and the figures give
// back the sale and the voucher's money together.
class OperacionesValeTest : public DiasTiendaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OperacionesValeTest, BorrarLaVentaLiberaSuVale)
{
    a(kOperacionesDia, 10);
    const Vales::Vale_Elegido v = vale(1000);
    const qint32 n = caja({{"A1", 1, 10.00}}, {{"Vale", 1000}}, v);
    {
        const auto r = borraTicket(n, 2025, GetParam());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    EXPECT_EQ(lee(kOperacionesDia), Cifras {});
    // Taken again by a new sale.
    caja({{"A1", 1, 10.00}}, {{"Vale", 1000}}, v);
    dias_tienda::Dia d;
    d.Venta = d.Vale = 1000;
    EXPECT_EQ(lee(kOperacionesDia), d.Cifras_Esperadas());
}

INSTANTIATE_TEST_SUITE_P(Operaciones, OperacionesValeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "EnLaCaja" : "EnElEscritorio"); });


// Payments on account: what a card takes is not in the drawer; an edit's difference is money of
// the day it is made.
TEST_F(DiasTiendaTest, EntregasACuentaPorFormaYDia)
{
    a(kOperacionesDia, 10);
    const auto entrega = [](const char* forma, const char* importe) {
        return Entregas::Entrega {dias_tienda::kCliente, platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                                  QString::fromLatin1(forma), QString::fromLatin1(importe)};
    };
    ASSERT_EQ(Entregas::Graba_Entrega({}, entrega("Tarjeta", "20,00")), std::nullopt);
    const Entregas::Entrega efectivo = entrega("Efectivo", "10,00");
    ASSERT_EQ(Entregas::Graba_Entrega({}, efectivo), std::nullopt);
    EXPECT_EQ(lee(kOperacionesDia).Caja, 1000);
    EXPECT_EQ(saldo(), -3000);
    // The cash one made 25,00 the next day: 15,00 taken that day, the first day as it was.
    a(kOperacionesDia.addDays(1), 10);
    Entregas::Estado estado;
    estado.id = 2;
    estado.ano = 2025;
    estado.anterior = *Entregas::Lee_Entrega(2, 2025);
    Entregas::Entrega cambiada = efectivo;
    cambiada.importe = QStringLiteral("25,00");
    ASSERT_EQ(Entregas::Graba_Entrega(estado, cambiada), std::nullopt);
    EXPECT_EQ(lee(kOperacionesDia).Caja, 1000);
    EXPECT_EQ(lee(kOperacionesDia.addDays(1)).Caja, 1500);
    EXPECT_EQ(saldo(), -4500);
}


// The last rough edges of a customer's balance and of the messages around a sale.
TEST_F(DiasTiendaTest, SaldoEnCentimosReciboYMensajes)
{
    a(kOperacionesDia, 10);
    // Owed 145.20, paid on account 121.00 and 24.20: owes nothing, listed nowhere.
    auto debida = documento("Fact", {{"B2", 1, 120.00, 21}}, "Pendiente");
    escritorio_test::graba(debida);
    for (const char* importe : {"121,00", "24,20"})
        ASSERT_EQ(Entregas::Graba_Entrega({}, {dias_tienda::kCliente, QStringLiteral("14/05/2025"), QStringLiteral("Efectivo"),
                                               QString::fromLatin1(importe)}),
                  std::nullopt);
    EXPECT_EQ(saldo(), 0);
    EXPECT_TRUE(Clientes::Localiza_Deudores({}).empty());

    // A grouped receipt of many owed invoices proposes a concept its own save takes.
    for (int i = 0; i < 80; ++i) {
        auto f = documento("Fact", {{"B2", 1, 1.00, 21}}, "Pendiente");
        escritorio_test::graba(f);
    }
    const auto pendientes = Recibos::Facturas_Pendientes(2025, dias_tienda::kCliente);
    ASSERT_TRUE(pendientes);
    ASSERT_GE(pendientes->size(), 80u);
    auto previo = Recibos::Agrupa_Facturas(*pendientes, 2025, QString());
    EXPECT_LE(previo.recibo.Concepto.size(), 255);
    EXPECT_TRUE(previo.recibo.Concepto.endsWith(QStringLiteral(" más")));
    previo.recibo.Numero = QString::number(Recibos::Asigna_Numero());
    const auto r = Recibos::Graba_Recibo({-1, 2025, previo.Origenes}, previo.recibo);
    EXPECT_TRUE(r.ok) << r.error.toStdString();

    // "se pasó al albarán", not "a el albarán".
    const qint32 n = caja({{"A1", 1, 3.00}}, {{"Efectivo", 300}});
    const auto alb = pasa("Ticket", n, 2025, "Albarán");
    EXPECT_EQ(Universal::Borra_Documento(QStringLiteral("Ticket"), n, QString(), 2025, -1).error,
              QStringLiteral("No se puede eliminar: este documento se pasó al albarán nº %1 del año 2025, que sigue llevando su venta. "
                             "Elimine antes ese documento. No se ha borrado nada.")
                  .arg(alb.Numero));
}


// The last invoice deleted gives its number back: the next one, of that number, starts a record of
// its own, and what is done to it never takes the deleted one's days along.
TEST_F(DiasTiendaTest, NumeroDevueltoEmpiezaOtroRegistro)
{
    a(kOperacionesDia, 10);
    const qint32 n = operacionesFactura(1, 10.00);
    a(kOperacionesDia.addDays(1), 10);
    ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), n, QString(), 2025, 1).ok);
    auto otra = documento("Fact", {{"B2", 1, 20.00, 21}}, "Pendiente");
    ASSERT_EQ(escritorio_test::graba(otra).Numero, n);
    // Given the first day's date: only its own sale goes there.
    auto o = escritorio_test::enEditor("Fact", n, QString());
    o.d.doc.Fecha = kOperacionesDia;
    escritorio_test::totales(o.d, false);
    escritorio_test::graba(o.d);
    EXPECT_EQ(lee(kOperacionesDia), operacionesCifras(1210 + 2420, 1210, 0, 2420));
    EXPECT_EQ(lee(kOperacionesDia.addDays(1)), operacionesCifras(-1210, -1210, 0, 0));
    EXPECT_EQ(saldo(), 2420);
}

} // namespace

// An owed sale of one year paid after the new year with a voucher of the new year, then deleted
// at the desk or at the till: the voucher is free again and a new sale takes it.
struct Vale_Ano_Siguiente {
    const char* nombre;
    const char* tipo;
    bool enCaja;   // deleted at the till
};

void PrintTo(const Vale_Ano_Siguiente& v, std::ostream* os)
{
    *os << v.nombre;
}

class OperacionesValeAnoSiguienteTest : public DiasTiendaTest, public ::testing::WithParamInterface<Vale_Ano_Siguiente> {};

TEST_P(OperacionesValeAnoSiguienteTest, BorrarLaVentaLiberaElVale)
{
    const QString tipo = QString::fromLatin1(GetParam().tipo);
    a(QDate(2025, 12, 30), 10);
    const qint32 n = tipo == QLatin1String("Ticket") ? caja({{"A1", 1, 12.10}}, {{"Pendiente", 1210}})
                                                      : operacionesFactura(1, 10.00, false);
    a(QDate(2026, 1, 2), 10);
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);   // the new year's counters back to zero
        ASSERT_TRUE(Basico::Atiende_Ano_Nuevo());
        EXPECT_EQ(s.texts().size(), 1);
    }
    const Vales::Vale_Elegido v = vale(1210);
    ASSERT_EQ(v.Ano, 2026);
    const auto pago = pagaDespues(GetParam().tipo, n, 2025, {{"Vale", 1210}}, v);
    ASSERT_TRUE(pago.ok) << pago.error.toStdString();
    a(QDate(2026, 1, 3), 10);
    {
        const auto r = GetParam().enCaja || tipo == QLatin1String("Ticket")
            ? borraTicket(n, 2025, GetParam().enCaja)
            : Universal::Borra_Documento(tipo, n, QString(), 2025, 1);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    caja({{"A1", 1, 12.10}}, {{"Vale", 1210}}, v);
    // The deletion gives back the sale and the voucher's money; the new sale takes them again.
    EXPECT_EQ(lee(QDate(2026, 1, 3)), Cifras {});
    EXPECT_EQ(saldo(), 0);
}

const Vale_Ano_Siguiente kValesAnoSiguiente[] = {
    {"FacturaEnElEscritorio", "Fact", false},
    {"TicketEnElEscritorio", "Ticket", false},
    {"TicketEnLaCaja", "Ticket", true},
};

INSTANTIATE_TEST_SUITE_P(Operaciones, OperacionesValeAnoSiguienteTest, ::testing::ValuesIn(kValesAnoSiguiente),
                         [](const ::testing::TestParamInfo<Vale_Ano_Siguiente>& i) { return std::string(i.param.nombre); });
