// What the day closing lists of its articles and what Informes > Ventas counts of a day, on a new
// shop worked through the program's own saves and on the kept shops of the version before.
#include "dias_tienda_fixture.h"

#include <functional>

#include <QDir>
#include <QFile>

#include "platform/query.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kDia(2025, 5, 14);
const QDate kOtroDia(2025, 5, 15);
const QDate kFinAno(2025, 12, 31);
const QDate kAnoNuevo(2026, 1, 1);
const QDate kLuego(2026, 1, 12);

// What a day reads: the closing's sales and its articles ("A1 x1 232.00"), the sales report's row
// (none: no row) with its "Pendiente" column, the same with tickets only, and the invoices of the
// simple closing (read where set: a day whose box was opened).
struct Lectura {
    qint64 Ventas = 0;
    QStringList Articulos;
    std::optional<qint64> Informe;
    qint64 Pendiente = 0;
    std::optional<qint64> Tickets;
    std::optional<qint64> Facturas;
    bool operator==(const Lectura&) const = default;
};

void PrintTo(const Lectura& l, std::ostream* os)
{
    const auto opcional = [](const std::optional<qint64>& v) { return v ? std::to_string(*v) : std::string("-"); };
    *os << "ventas " << l.Ventas << " [" << l.Articulos.join(QStringLiteral(", ")).toStdString() << "] informe "
        << opcional(l.Informe) << " pendiente " << l.Pendiente << " tickets " << opcional(l.Tickets) << " facturas "
        << opcional(l.Facturas);
}

class CierreLecturasTest;

// A row: the shop worked through its saves, then what each day named reads.
struct Caso {
    const char* nombre;
    std::function<std::map<QDate, Lectura>(CierreLecturasTest&)> hace;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

// What `dia` reads (`simple`: its simple closing too).
Lectura cierreLectura(const QDate& dia, bool simple = false)
{
    Lectura l;
    const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    l.Ventas = r.Total_Ventas;
    for (const Cierre2::Articulo& a : r.Articulos)
        l.Articulos << QStringLiteral("%1 x%2 %3").arg(a.Codigo, Basico::Numero_SQL(a.Cantidad), Cierre2::Texto_Importe(a.Centimos));
    auto db = Basico::abreVentas();
    EXPECT_TRUE(db);
    if (!db)
        return l;
    const QStringList nombres = InfVentas::Carga_Formas_Pago(*db);
    const auto centimos = [](const QString& t) { return Cierre2::Centimos(Basico::Numero_Tecleado(t)); };
    for (const bool tickets : {false, true}) {
        const InfVentas::Resultado v = InfVentas::Calcula_Informe(*db, dia, dia, tickets, nombres);
        EXPECT_TRUE(v.No_Leidos.isEmpty());
        if (v.filas.empty())
            continue;
        (tickets ? l.Tickets : l.Informe) = centimos(v.filas[0].Total);
        if (!tickets)
            l.Pendiente = centimos(v.filas[0].Importes.value(int(nombres.indexOf(QStringLiteral("Pendiente")))));
    }
    if (simple) {
        const Cierre::Calculo c = Cierre::Calcula_Cierre(dia);
        EXPECT_TRUE(c.ok) << c.mensaje.toStdString();
        l.Facturas = c.Total_Facturas;
    }
    return l;
}

class CierreLecturasTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso> {
public:
    // The shop as the version before stores it: without the record.
    void sinRegistro()
    {
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros")));
        ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros_Pasos")));
    }
    // The start after it, as the login runs it.
    void actualiza()
    {
        a(kLuego, 9);
        platform::MessageScript script;
        Principal::Actualiza();
    }

    // On the version before (without the record): a ticket at the till on each day of `ventas`
    // (its box opened first), all grouped on 01/01 into an invoice paid in cash; then upgraded.
    // The invoice's number.
    struct VentaAnterior {
        QDate dia;
        const char* codigo;
        double uds;
        const char* forma;
    };
    qint32 agrupadosEnCajaAnterior(const std::vector<VentaAnterior>& ventas, qint64 efectivo)
    {
        sinRegistro();
        qint32 factura = 0;
        comoCajaAnterior(
            [&] {
                std::vector<qint32> tickets;
                for (const VentaAnterior& v : ventas) {
                    a(v.dia, 9);
                    Principal::Abre_Caja_Dia();
                    a(v.dia, 10);
                    tickets.push_back(caja({{v.codigo, v.uds, 12.10}}, {{QLatin1String(v.forma), std::llround(1210 * v.uds)}}));
                }
                a(kAnoNuevo, 10);
                // The first save of the new year asks about the counters.
                platform::MessageScript s;
                s.answer(platform::MsgResult::Yes);
                factura = agrupa("Ticket", tickets, 2025, {{QStringLiteral("Efectivo"), efectivo}}).Numero;
            },
            {2025, 2026});
        if (::testing::Test::HasFatalFailure())
            return 0;
        actualiza();
        EXPECT_EQ(pagable("Fact", factura, 2026), efectivo);
        return factura;
    }

    // A desk invoice of today saved through the payment window in cash.
    void factura(const std::vector<escritorio_test::Linea>& lineas, bool recargo, double descuento, qint64 efectivo)
    {
        auto f = escritorio_test::escritorio("Fact", "", lineas, "Efectivo", false, false, recargo, descuento);
        f.doc.Fecha = platform::Clock::today();
        ASSERT_TRUE(ventanaCobro(f, {{QStringLiteral("Efectivo"), efectivo}}).ok);
    }
};

TEST_P(CierreLecturasTest, CadaDiaComoFue)
{
    const std::map<QDate, Lectura> esperadas = GetParam().hace(*this);
    if (HasFatalFailure())
        return;
    for (const auto& [dia, esperada] : esperadas) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(cierreLectura(dia, esperada.Facturas.has_value()), esperada);
    }
}

const Caso kCasos[] = {
    // The card's absolute discount of 10.00 off an invoice of 200.00 + 21 %, in cash: its
    // article is what it sold.
    {"DescuentoDeCabeceraEnSusArticulos",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.a(kDia, 10);
         t.factura({{"A1", 1, 200, 21}}, false, 10, 23200);
         return {{kDia, {23200, {"A1 x1 232.00"}, 23200, 0, std::nullopt}}};
     }},
    // An invoice of 10.00 + 21 % for a customer with the equivalence surcharge: 12.62.
    {"RecargoDeEquivalenciaEnSusArticulos",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.a(kDia, 10);
         t.factura({{"A1", 1, 10, 21}}, true, 0, 1262);
         return {{kDia, {1262, {"A1 x1 12.62"}, 1262, 0, std::nullopt}}};
     }},
    // A delivery note left owed is a sale of its day in every reader, owed.
    {"AlbaranDebidoVentaDeSuDia",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.a(kDia, 10);
         auto d = DiasTiendaTest::documento("Alb", {{"A1", 3, 10, 21}}, "Pendiente");
         EXPECT_TRUE(t.ventanaCobro(d, {{QStringLiteral("Pendiente"), 3630}}).ok);
         return {{kDia, {3630, {"A1 x3 36.30"}, 3630, 3630, std::nullopt}}};
     }},
    // A ticket invoiced the next day: tickets only, it counts once, on its day.
    {"TicketFacturadoOtroDiaUnaVezEnSuDia",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.a(kDia, 10);
         const qint32 n = t.caja({{"A1", 1, 12.10}}, {{QStringLiteral("Efectivo"), 1210}});
         t.a(kOtroDia, 10);
         t.pasa("Ticket", n, 2025, "Factura");
         return {{kDia, {1210, {"A1 x1 12.10"}, 1210, 0, 1210}}, {kOtroDia, {}}};
     }},
    // A ticket of 31/12 grouped on 01/01 into an invoice paid in cash: with tickets only, it counts
    // once, on its day; its simple closing lists no invoice.
    {"TicketDeFinDeAnoAgrupadoEnElAnoNuevo",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.a(kFinAno, 9);
         Principal::Abre_Caja_Dia();
         t.a(kFinAno, 10);
         const qint32 n = t.caja({{"A1", 2, 12.10}}, {{QStringLiteral("Efectivo"), 2420}});
         t.a(kAnoNuevo, 10);
         {
             // The first save of the new year asks about the counters.
             platform::MessageScript s;
             s.answer(platform::MsgResult::Yes);
             t.agrupa("Ticket", {n}, 2025, {});
         }
         return {{kFinAno, {2420, {"A1 x2 24.20"}, 2420, 0, 2420, 0}}, {kAnoNuevo, {}}};
     }},
    // On the version before, an owed ticket of 30/12 and one of 31/12, grouped on 01/01 into an
    // invoice paid in cash; then upgraded. Each day reads as the version before read it (the sale
    // its invoice's, which gives it back there): its simple closing lists no invoice, its articles
    // whole units, and with tickets only its ticket counts once.
    {"AnteriorTicketsDeFinDeAnoAgrupadosEnElAnoNuevo",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.agrupadosEnCajaAnterior({{kFinAno.addDays(-1), "B2", 1, "Pendiente"}, {kFinAno, "A1", 2, "Pendiente"}}, 3630);
         return {{kFinAno.addDays(-1), {0, {"B2 x1 8.07", "A1 x-1 -8.07"}, std::nullopt, 0, 1210, 0}},
                 {kFinAno, {0, {"A1 x1 8.07", "B2 x-1 -8.07"}, std::nullopt, 0, 2420, 0}}};
     }},
    // The same with the ticket of 31/12 paid in cash: its cash was taken on 31/12 and stays there,
    // as a grouping here leaves it (the invoice gives it back on its own day, 01/01).
    {"AnteriorTicketCobradoDeFinDeAnoAgrupadoEnElAnoNuevo",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.agrupadosEnCajaAnterior({{kFinAno.addDays(-1), "B2", 1, "Pendiente"}, {kFinAno, "A1", 2, "Efectivo"}}, 3630);
         return {{kFinAno, {2420, {"A1 x2 24.20"}, 2420, 0, 2420, 0}}};
     }},
    // An invoice left owed, paid in cash the next day and re-dated on the day after to that day:
    // the day of the payment keeps its cash in the simple closing (the drawer took it then).
    {"FacturaCobradaYLuegoRefechadaMasTarde",
     [](CierreLecturasTest& t) -> std::map<QDate, Lectura> {
         t.a(kDia, 10);
         const qint32 n = t.ventanaCobro(DiasTiendaTest::documento("Fact", {{"A1", 1, 10, 21}}, "Pendiente"),
                                         {{QStringLiteral("Pendiente"), 1210}})
                              .Numero;
         t.a(kOtroDia, 9);
         Principal::Abre_Caja_Dia();
         t.a(kOtroDia, 10);
         EXPECT_TRUE(t.pagaDespues("Fact", n, 2025, {{QStringLiteral("Efectivo"), 1210}}).ok);
         t.a(kOtroDia.addDays(1), 10);
         auto o = escritorio_test::enEditor("Fact", n, QString(), 2025);
         o.d.doc.Fecha = platform::Clock::today();
         escritorio_test::totales(o.d, false);
         EXPECT_TRUE(escritorio_test::graba(o.d).ok);
         return {{kOtroDia, {0, {}, std::nullopt, 0, std::nullopt, 1210}}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Casos, CierreLecturasTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A kept shop of the version before (tests/cash/data/tienda_anterior) started as the login starts
// it, in a process of its own, then loaded as the main window loads it.
class CierreTiendaAnteriorTest : public DiasTiendaTest, public ::testing::WithParamInterface<const char*> {
public:
    void SetUp() override
    {
        m_cambio = Basico::Cambio_Monedas;
        copiaTiendaGuardada(testing_support::testData(QStringLiteral("tienda_anterior/%1").arg(QLatin1String(GetParam()))));
        ASSERT_FALSE(HasFatalFailure());
        // (the days the version before counted a sale passed into a delivery note twice, and the
        // ticket whose change beyond the cash handed over it took off the card, named)
        EXPECT_EQ(arrancaComoLogin(QDateTime(kLuego, QTime(9, 0))),
                  QStringLiteral("El programa anterior contaba dos veces la venta pasada a estos documentos, que ahora se cuenta una "
                                 "vez, y las aperturas guardadas después se ajustan a ello: el albarán nº 1 del año 2025 el "
                                 "11/12/2025, 8,00 menos; el albarán nº 1 del año 2026 el 01/01/2026, 10,00 menos.\n"
                                 "El programa anterior no sacaba de la caja el cambio devuelto en efectivo en estos documentos, "
                                 "pagados de más con un vale u otra forma de pago; ahora lo entregado se cuenta entero en su forma "
                                 "de pago y el cambio sale del efectivo, y las aperturas guardadas después se ajustan a ello: el "
                                 "ticket nº 3 del año 2025 el 10/12/2025, cambio de 3,90."));
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override
    {
        DiasTiendaTest::TearDown();
        Basico::Cambio_Monedas = m_cambio;
    }
    double m_cambio = 0;
};

// Informes > Ventas of each old day: the delivery note left owed on 11/12 a sale of its day, owed,
// as the version before counted it (the ticket it passed into a delivery note that day once); with
// tickets only, each ticket once on its day, also those invoiced (on 10/12, 30/12, 31/12 and 02/01).
TEST_P(CierreTiendaAnteriorTest, InformeDeVentasDeCadaDia)
{
    const struct {
        QDate dia;
        qint64 informe, pendiente, tickets;
    } dias[] = {
        {QDate(2025, 1, 1), 3630, 0, 1210},   {QDate(2025, 12, 10), 10370, 0, 3110}, {QDate(2025, 12, 11), 2736, 1210, 1526},
        {QDate(2025, 12, 29), 4130, 0, 4130}, {QDate(2025, 12, 30), 7382, 0, 8082},  {QDate(2025, 12, 31), 5140, 4840, 2720},
        {QDate(2026, 1, 2), 3120, 0, 2420},   {QDate(2026, 1, 3), 968, 0, 968},
    };
    for (const auto& d : dias) {
        SCOPED_TRACE(d.dia.toString(Qt::ISODate).toStdString());
        const Lectura l = cierreLectura(d.dia);
        EXPECT_EQ(l.Informe, std::optional<qint64>(d.informe));
        EXPECT_EQ(l.Pendiente, d.pendiente);
        EXPECT_EQ(l.Tickets, std::optional<qint64>(d.tickets));
    }
}

INSTANTIATE_TEST_SUITE_P(Tiendas, CierreTiendaAnteriorTest, ::testing::Values("moneda1", "moneda2", "propios"));

} // namespace
