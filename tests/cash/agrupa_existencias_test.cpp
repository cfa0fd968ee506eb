// Stock after grouping at the desk: the grouped invoice holds its goods through the tickets and
// delivery notes it takes on, which took them already; only what its lines change moves. A new
// shop's articles made by the card, every document by the program's own saves, the grouping as
// the grouping window makes it.
#include "dias_tienda_fixture.h"

#include "masters/Arts_Graba.h"

namespace {

using dias_tienda::DiasTiendaTest;

class AgrupaExistenciasTest;

struct AgrupaCaso {
    const char* nombre;
    // Works the day from A1 10, B2 10 and C3 10 units in stock.
    std::function<void(AgrupaExistenciasTest&)> hace;
    double A1, B2, C3;
};

void PrintTo(const AgrupaCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class AgrupaExistenciasTest : public DiasTiendaTest, public ::testing::WithParamInterface<AgrupaCaso> {
public:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        for (const char* codigo : {"A1", "B2", "C3"}) {
            Arts::Ficha f;
            f.codigo = QString::fromLatin1(codigo);
            f.concepto = f.codigo;
            f.actuales = QStringLiteral("10");
            QString error;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        }
    }
    double existencias(const char* codigo) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {QString::fromLatin1(codigo)})
                        .toDouble()
                  : -1;
    }
    // A delivery note of today saved by the desk: its number.
    static qint32 albaran(const std::vector<escritorio_test::Linea>& lineas)
    {
        auto d = documento("Alb", lineas, "Efectivo");
        return escritorio_test::graba(d).Numero;
    }
    // The grouped invoice reopened in the editor, its lines `cambia`d, saved again.
    static void cambia(qint32 numero, const std::function<void(std::vector<Universal::Linea>&)>& cambia)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor("Fact", numero, QString(), 2025);
        cambia(o.d.doc.Lineas);
        escritorio_test::totales(o.d, false);
        escritorio_test::graba(o.d);
    }
};

// The row of an article's line in a grouped invoice.
std::vector<Universal::Linea>::iterator agrupaLinea(std::vector<Universal::Linea>& lineas, const char* codigo)
{
    return std::find_if(lineas.begin(), lineas.end(), [codigo](const Universal::Linea& l) { return l[1] == QLatin1String(codigo); });
}

const AgrupaCaso kAgrupaCasos[] = {
    {"Tickets",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = t.caja({{"A1", 2, 1.21}}, {{"Efectivo", 242}});
         const qint32 b = t.caja({{"A1", 3, 1.21}, {"B2", 1, 2.42}}, {{"Efectivo", 605}});
         ASSERT_TRUE(t.agrupa("Ticket", {a, b}, 2025, {}).ok);
     },
     5, 9, 10},
    // Net prices: the same goods.
    {"TicketsSinIva",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = t.caja({{"A1", 2, 1.21}}, {{"Efectivo", 242}});
         const qint32 b = t.caja({{"B2", 4, 1.21}}, {{"Tarjeta", 484}});
         ASSERT_TRUE(t.agrupa("Ticket", {a, b}, 2025, {}, false).ok);
     },
     8, 6, 10},
    {"Albaranes",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = AgrupaExistenciasTest::albaran({{"A1", 2, 1.00, 21}, {"C3", 1, 3.00, 21}});
         const qint32 b = AgrupaExistenciasTest::albaran({{"A1", 1, 1.00, 21}});
         ASSERT_TRUE(t.agrupa("Alb", {a, b}, 2025, {{"Efectivo", 726}}).ok);
     },
     7, 10, 9},
    // Tickets and delivery notes of the same goods, each kind grouped into its invoice; one
    // ticket and one note left pending.
    {"TicketsYAlbaranes",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = t.caja({{"A1", 1, 1.21}}, {{"Efectivo", 121}});
         const qint32 b = t.caja({{"A1", 1, 1.21}, {"C3", 2, 1.21}}, {{"Pendiente", 363}});
         t.caja({{"B2", 1, 1.21}}, {{"Efectivo", 121}});
         const qint32 c = AgrupaExistenciasTest::albaran({{"A1", 2, 1.00, 21}, {"B2", 2, 1.00, 21}});
         AgrupaExistenciasTest::albaran({{"C3", 1, 1.00, 21}});
         ASSERT_TRUE(t.agrupa("Ticket", {a, b}, 2025, {{"Pendiente", 363}}).ok);
         ASSERT_TRUE(t.agrupa("Alb", {c}, 2025, {{"Efectivo", 484}}).ok);
     },
     6, 7, 7},
    // The grouped invoice changed afterwards: only the change moves (a unit more of A1, B2
    // removed, C3 added).
    {"FacturaCambiada",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = t.caja({{"A1", 2, 1.21}, {"B2", 3, 1.21}}, {{"Efectivo", 605}});
         const qint32 c = AgrupaExistenciasTest::albaran({{"A1", 1, 1.00, 21}});
         const auto r = t.agrupa("Ticket", {a}, 2025, {});
         ASSERT_TRUE(r.ok);
         AgrupaExistenciasTest::cambia(r.Numero, [](std::vector<Universal::Linea>& l) {
             (*agrupaLinea(l, "A1"))[3] = QStringLiteral("3");
             l.erase(agrupaLinea(l, "B2"));
             Universal::Linea c3 = *agrupaLinea(l, "A1");
             c3[1] = c3[2] = QStringLiteral("C3");
             c3[3] = QStringLiteral("4");
             l.push_back(c3);
         });
         ASSERT_TRUE(t.agrupa("Alb", {c}, 2025, {{"Efectivo", 121}}).ok);
     },
     6, 10, 6},
    // Deleted, the invoice gives its sources back as pending: they keep what they took.
    {"FacturaBorrada",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = t.caja({{"A1", 2, 1.21}}, {{"Efectivo", 242}});
         const qint32 c = AgrupaExistenciasTest::albaran({{"B2", 1, 1.00, 21}});
         const auto r = t.agrupa("Ticket", {a}, 2025, {});
         const auto s = t.agrupa("Alb", {c}, 2025, {{"Efectivo", 121}});
         ASSERT_TRUE(r.ok && s.ok);
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), r.Numero, QString(), 2025, 0).ok);
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), s.Numero, QString(), 2025, 0).ok);
         EXPECT_EQ(FactSer::Acota(2025, QStringLiteral("Ticket"), dias_tienda::kCliente)->size(), 1u);
     },
     8, 9, 10},
    // Credited whole, the goods come back once.
    {"FacturaAbonada",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = t.caja({{"A1", 2, 1.21}}, {{"Efectivo", 242}});
         const qint32 c = AgrupaExistenciasTest::albaran({{"B2", 3, 1.00, 21}});
         const auto r = t.agrupa("Ticket", {a}, 2025, {});
         const auto s = t.agrupa("Alb", {c}, 2025, {{"Efectivo", 363}});
         ASSERT_TRUE(r.ok && s.ok);
         t.pasa("Fact", r.Numero, 2025, "Factura de abono");
         t.pasa("Fact", s.Numero, 2025, "Factura de abono");
     },
     10, 10, 10},
    // Sources made by "Pasar a": a ticket from a delivery note, a delivery note from a quote
    // (which took nothing), each grouped; the goods went once.
    {"OrigenesPasados",
     [](AgrupaExistenciasTest& t) {
         const qint32 a = AgrupaExistenciasTest::albaran({{"A1", 2, 1.00, 21}});
         const qint32 ticket = t.pasa("Alb", a, 2025, "Ticket").Numero;
         auto pres = AgrupaExistenciasTest::documento("Pres", {{"B2", 3, 1.00, 21}}, "Efectivo");
         const qint32 p = escritorio_test::graba(pres).Numero;
         const qint32 alb = t.pasa("Pres", p, 2025, "Albarán").Numero;
         ASSERT_TRUE(t.agrupa("Ticket", {ticket}, 2025, {{"Efectivo", 242}}).ok);
         ASSERT_TRUE(t.agrupa("Alb", {alb}, 2025, {{"Efectivo", 363}}).ok);
     },
     8, 7, 10},
    // Sources of the year before grouped after the new year, the invoice then changed and
    // deleted: the sources keep what they took.
    {"OrigenesDelAnoAnterior",
     [](AgrupaExistenciasTest& t) {
         AgrupaExistenciasTest::a(QDate(2025, 12, 30));
         const qint32 a = t.caja({{"A1", 2, 1.21}}, {{"Efectivo", 242}});
         const qint32 c = AgrupaExistenciasTest::albaran({{"B2", 3, 1.00, 21}});
         AgrupaExistenciasTest::a(QDate(2026, 1, 2));
         {
             platform::MessageScript m;
             m.answer(platform::MsgResult::Yes);
             ASSERT_TRUE(Basico::Atiende_Ano_Nuevo());
             EXPECT_EQ(m.texts(), QStringList {QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea "
                                                              "inicializar los contadores a cero?")});
         }
         const auto r = t.agrupa("Ticket", {a}, 2025, {});
         const auto s = t.agrupa("Alb", {c}, 2025, {{"Efectivo", 363}});
         ASSERT_TRUE(r.ok && s.ok);
         EXPECT_EQ(r.Ano, 2026);
         Universal::Origen_Paso o = escritorio_test::enEditor("Fact", s.Numero, QString(), 2026);
         (*agrupaLinea(o.d.doc.Lineas, "B2"))[3] = QStringLiteral("4");
         escritorio_test::totales(o.d, false);
         escritorio_test::graba(o.d);
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), r.Numero, QString(), 2026, 0).ok);
     },
     8, 6, 10},
};

TEST_P(AgrupaExistenciasTest, ExistenciasLasDeLosOrigenes)
{
    const AgrupaCaso& c = GetParam();
    a(QDate(2025, 5, 14), 10);
    c.hace(*this);
    EXPECT_EQ(existencias("A1"), c.A1);
    EXPECT_EQ(existencias("B2"), c.B2);
    EXPECT_EQ(existencias("C3"), c.C3);
}

INSTANTIATE_TEST_SUITE_P(Agrupa, AgrupaExistenciasTest, ::testing::ValuesIn(kAgrupaCasos),
                         [](const ::testing::TestParamInfo<AgrupaCaso>& i) { return std::string(i.param.nombre); });

} // namespace
