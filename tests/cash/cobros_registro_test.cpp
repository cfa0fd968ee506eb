// The day's money read from the record the saves write: each measured case of a sale passed on,
// grouped, paid later or paid with change, as a row of what every reader must say of each day.
#include "dias_tienda_fixture.h"

#include <functional>

#include "platform/query.h"
#include "sales/Cobros_Registro.h"
#include "sales/Ventas_Dia.h"

namespace {

using dias_tienda::Dia;
using dias_tienda::DiasTiendaTest;

const QDate kD14(2025, 5, 14);
const QDate kD15(2025, 5, 15);
const QDate kD16(2025, 5, 16);
const QDate kD3012(2025, 12, 30);
const QDate kD3112(2025, 12, 31);
const QDate kD0101(2026, 1, 1);

// A row: what it does through the program's saves, and each day as it must read afterwards (and
// the customer's balance, when the row checks it).
struct Caso {
    const char* nombre;
    std::function<void(DiasTiendaTest&, std::map<QDate, Dia>&, std::optional<qint64>&)> hace;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c {
        {"AgruparTicketsDeDosDias",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>&) {
             t.a(kD14);
             const qint32 a = t.caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
             t.a(kD15);
             const qint32 b = t.caja({{"A1", 1, 5}}, {{"Efectivo", 500}});
             t.agrupa("Ticket", {a, b}, 2025, {});
             e[kD14] = {1000, 1000, 0, 0, 0, 0};
             e[kD15] = {500, 500, 0, 0, 0, 0};
         }},
        {"FacturaDeTicketPagadoEnParteCobradaOtroDia",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>& saldo) {
             t.a(kD14);
             const qint32 n = t.caja({{"C3", 1, 8}}, {{"Efectivo", 300}, {"Pendiente", 500}});
             EXPECT_EQ(t.saldo(), 500);
             t.a(kD15);
             const auto f = t.pasa("Ticket", n, 2025, "Factura");
             t.a(kD16);
             t.pagaDespues("Fact", f.Numero, 2025, {{"Efectivo", 500}});
             e[kD14] = {800, 300, 0, 0, 500, 0};
             e[kD15] = {};
             e[kD16] = {0, 500, 0, 0, -500, 0};
             saldo = 0;
         }},
        {"CambioDeValeYTarjetaSaleEnEfectivo",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>&) {
             t.a(kD14, 10);
             const auto v = t.vale(995);
             t.caja({{"D4", 1, 12.32}}, {{"Tarjeta", 500}, {"Vale", 995}}, v);
             e[kD14] = {1232, -263, 500, 995, 0, 0};
         }},
        {"CambioDeValeSoloSaleEnEfectivo",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>&) {
             t.a(kD14, 10);
             const auto v = t.vale(1500);
             t.caja({{"D4", 1, 12.32}}, {{"Vale", 1500}}, v);
             e[kD14] = {1232, -268, 0, 1500, 0, 0};
         }},
        {"TicketPendientePasadoOtroDiaSigueEnSuDia",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>& saldo) {
             t.a(kD15);
             const qint32 n = t.caja({{"C3", 1, 8}}, {{"Pendiente", 800}});
             t.a(kD16);
             t.pasa("Ticket", n, 2025, "Factura");
             e[kD15] = {800, 0, 0, 0, 800, 0};
             e[kD16] = {};
             saldo = 800;
         }},
        {"TicketAFacturaYFacturaATicketUnaVez",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>&) {
             t.a(kD14);
             const qint32 n = t.caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
             const auto f = t.pasa("Ticket", n, 2025, "Factura");
             t.a(kD15);
             t.pasa("Fact", f.Numero, 2025, "Ticket");
             // An invoice of its own passed into a ticket the next day.
             auto d = DiasTiendaTest::documento("Fact", {{"B2", 1, 10, 21}});
             t.ventanaCobro(d, {{"Efectivo", 1210}});
             t.a(kD16);
             t.pasa("Fact", t.ultimo("Fact"), 2025, "Ticket");
             e[kD14] = {1000, 1000, 0, 0, 0, 0};
             e[kD15] = {1210, 1210, 0, 0, 0, 0};
             e[kD16] = {};
         }},
        {"TicketAAlbaranYAFacturaUnaVez",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>&) {
             t.a(kD14);
             const qint32 n = t.caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
             const auto a = t.pasa("Ticket", n, 2025, "Albarán");
             const auto f = t.pasa("Alb", a.Numero, 2025, "Factura");
             // What the conversions add to the sale (none once they keep the payable) is owed.
             const qint64 pagable = t.pagable("Fact", f.Numero, 2025);
             e[kD14] = {pagable, 1000, 0, 0, pagable - 1000, 0};
         }},
        {"CierrePorFormaDePago",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>&) {
             t.a(kD14, 10);
             const auto v = t.vale(995);
             t.caja({{"D4", 1, 12.32}}, {{"Efectivo", 500}, {"Vale", 995}}, v);
             // An invoice saved with no payment taken.
             auto d = DiasTiendaTest::documento("Fact", {{"B2", 1, 11, 0}});
             escritorio_test::graba(d);
             e[kD14] = {1232 + 1100, 237, 0, 995, 1100, 0};
         }},
        {"DebidoYCobradoOtroDiaCadaDiaLoSuyo",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>& saldo) {
             t.a(kD3012);
             auto d = DiasTiendaTest::documento("Fact", {{"B2", 1, 100, 21}});
             escritorio_test::graba(d);
             t.a(kD3112);
             t.pagaDespues("Fact", d.ID_Actual, 2025, {{"Efectivo", 12100}});
             // Owed on 31/12, paid on 01/01 with a December voucher.
             auto g = DiasTiendaTest::documento("Fact", {{"B2", 1, 20, 21}});
             escritorio_test::graba(g);
             const auto v = t.vale(2420);
             t.a(kD0101);
             {
                 // The first save of the new year asks about the counters.
                 platform::MessageScript s;
                 s.answer(platform::MsgResult::Yes);
                 t.pagaDespues("Fact", g.ID_Actual, 2025, {{"Vale", 2420}}, v);
             }
             e[kD3012] = {12100, 0, 0, 0, 12100, 0};
             e[kD3112] = {2420, 12100, 0, 0, 2420 - 12100, 0};
             e[kD0101] = {0, 0, 0, 2420, -2420, 0};
             saldo = 0;
         }},
        {"PagoDespuesEnCuatroFormas",
         [](DiasTiendaTest& t, std::map<QDate, Dia>& e, std::optional<qint64>& saldo) {
             t.a(kD14);
             auto d = DiasTiendaTest::documento("Fact", {{"B2", 1, 20, 21}});
             const qint32 n = t.ventanaCobro(d, {{"Efectivo", 1000}, {"Tarjeta", 420}, {"Pendiente", 1000}}).Numero;
             const auto v = t.vale(500);
             t.a(kD15);
             // Half the debt with a voucher, the window asking what is owed now (what was taken
             // shown apart): four methods stored, the cash one out of the three slots as the
             // document's method.
             const auto r = t.pagaDespues("Fact", n, 2025, {{"Vale", 500}, {"Pendiente", 500}}, v);
             EXPECT_TRUE(r.ok) << r.error.toStdString();
             e[kD14] = {2420, 1000, 420, 0, 1000, 0};
             e[kD15] = {0, 0, 0, 500, -500, 0};
             saldo = 500;
         }},
    };
    return c;
}

class CobrosRegistroTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(CobrosRegistroTest, CadaDiaLeeLoSuyo)
{
    std::map<QDate, Dia> esperado;
    std::optional<qint64> saldo;
    GetParam().hace(*this, esperado, saldo);
    for (const auto& [dia, d] : esperado) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(lee(dia), d.Cifras_Esperadas());
    }
    if (saldo) {
        EXPECT_EQ(this->saldo(), *saldo);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, CobrosRegistroTest, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A shop upgraded from a version without the record: its stored days read as before, once.
TEST_F(DiasTiendaTest, LaActualizacionRegistraLoGuardadoUnaVez)
{
    a(kD14);
    caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
    caja({{"C3", 1, 8}}, {{"Efectivo", 300}, {"Pendiente", 500}});
    a(kD15);
    const qint32 n = caja({{"D4", 1, 12.32}}, {{"Tarjeta", 1232}});
    pasa("Ticket", n, 2025, "Factura");
    const dias_tienda::Cifras d14 = lee(kD14), d15 = lee(kD15);
    // The record as an earlier version left the file: none.
    {
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros")));
        ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros_Pasos")));
        EXPECT_EQ(Ventas_Dia::Lee(*db, kD14, kD16, std::nullopt).Total(), 1000 + 800 + 1232);
    }
    {
        platform::MessageScript script;
        Principal::Actualiza();
    }
    EXPECT_EQ(lee(kD14), d14);
    EXPECT_EQ(lee(kD15), d15);
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    const qint64 filas = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cobros")).toLongLong();
    EXPECT_GT(filas, 0);
    {
        platform::MessageScript script;
        Principal::Actualiza();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cobros")).toLongLong(), filas);
    // A later payment of an upgraded document is a movement of its own day only.
    a(kD16);
    pagaDespues("Ticket", n - 1, 2025, {{"Efectivo", 500}});
    EXPECT_EQ(lee(kD14), d14);
}

// Whether the file has the record, as a connection kept open sees it: the record made meanwhile
// or hidden through another connection is told, and one dropped through it is missed.
TEST_F(DiasTiendaTest, UnaConexionAbiertaVeElRegistroQueSeHaceYElQueSeQuita)
{
    a(kD14);
    caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    EXPECT_TRUE(Cobros_Registro::Hay_Registro(*db));
    ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros")));
    ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros_Pasos")));
    EXPECT_FALSE(Cobros_Registro::Hay_Registro(*db));
    {
        platform::MessageScript script;
        Principal::Actualiza();
    }
    EXPECT_TRUE(Cobros_Registro::Hay_Registro(*db));
    EXPECT_TRUE(Cobros_Registro::Hay_Registro(*db));
    {
        auto otra = Basico::abreVentas();
        ASSERT_TRUE(otra);
        ASSERT_TRUE(otra->execute(QStringLiteral("ALTER TABLE Cobros RENAME TO Oculta")));
    }
    EXPECT_FALSE(Cobros_Registro::Hay_Registro(*db));
    {
        auto otra = Basico::abreVentas();
        ASSERT_TRUE(otra);
        ASSERT_TRUE(otra->execute(QStringLiteral("ALTER TABLE Oculta RENAME TO Cobros")));
    }
    EXPECT_TRUE(Cobros_Registro::Hay_Registro(*db));
    ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros")));
    EXPECT_FALSE(Cobros_Registro::Hay_Registro(*db));
}

} // namespace
