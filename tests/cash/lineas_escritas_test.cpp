// A new sale document's day lines, written by its first save from what the save wrote, are the
// rows the stored document gives when its lines are followed by reading it back (as a document
// stored before the record is followed): the same days, the same lines, rates and amounts, to the
// byte. Every document made through the program's own saves on a new shop.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dias_tienda_fixture.h"
#include "sales/Cobros_Lineas.h"
#include "sales/Cobros_Registro.h"

namespace {

class LineasEscritasTest;

struct Hecho {
    const char* tipo;
    qint32 numero;
};

struct EscritasCaso {
    const char* nombre;
    // Makes the documents and names those saved once (each followed from that save).
    std::function<std::vector<Hecho>(LineasEscritasTest&)> hace;
};

void PrintTo(const EscritasCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class LineasEscritasTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<EscritasCaso> {
public:
    // A desk document of today saved through the payment window, paid in cash as it stands.
    qint32 cobrado(Universal::Documento_Grabar d)
    {
        d.doc.Fecha = platform::Clock::today();
        const qint64 pagar = std::llround(Basico::Numero_Tecleado(d.A_Pagar) * 100);
        const auto r = ventanaCobro(d, {{QStringLiteral("Efectivo"), pagar}});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.Numero;
    }

    // Tickets of the customer grouped into an invoice paid as its window proposes (what they took
    // shown apart, what is owed now asked).
    qint32 agrupadas(const char* tipo, const std::vector<qint32>& numeros)
    {
        std::map<QString, qint64> propuesto;
        const auto r = agrupa(tipo, numeros, 2025, {}, true, [&propuesto](std::map<QString, qint64>& p, qint64) { p = propuesto; },
                              0, true, &propuesto);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.Numero;
    }

    // The document's day lines, in the order written.
    static std::vector<std::string> filas(platform::Database& db, const Cobros_Registro::Clave& c)
    {
        std::vector<std::string> f;
        auto q = db.prepare(QStringLiteral("SELECT Fecha, Datos FROM Cobros_Lineas WHERE Ano = ? AND Tipo = ? AND Numero = ? AND "
                                           "Serie = ? ORDER BY rowid"));
        EXPECT_TRUE(q && q->bind({c.Ano, c.Tipo, c.Numero, c.Serie}));
        while (q && q->next())
            f.push_back((q->text(0) + u' ' + q->text(1)).toStdString());
        return f;
    }
};

// Lines of (code, units, price, rate) at the desk.
std::vector<escritorio_test::Linea> tresTasas()
{
    return {{"A1", 2, 10.37, 21}, {"B2", 1, 5.55, 10}, {"C3", 3, 1.99, 4}};
}

const EscritasCaso kCasos[] = {
    {"TicketConUnaDevolucion",
     [](LineasEscritasTest& t) {
         return std::vector<Hecho> {
             {"Ticket", t.caja({{"A1", 2, 10.37}, {"B2", -1, 4.99}, {"C3", 0.25, 3.33}}, {{QStringLiteral("Efectivo"), 2000}})}};
     }},
    {"FacturaConDescuentoYRecargo",
     [](LineasEscritasTest& t) {
         return std::vector<Hecho> {{"Fact", t.cobrado(escritorio_test::escritorio("Fact", "", tresTasas(), "Efectivo", true, false, true,
                                                                                  10.00))}};
     }},
    {"FacturaIvaIncluidoConManoDeObra",
     [](LineasEscritasTest& t) {
         const std::vector<Universal::Linea_Obra> obra {{QStringLiteral("Montaje"), 1.5, 20.00, 0, 30.00}};
         return std::vector<Hecho> {
             {"Fact", t.cobrado(escritorio_test::escritorio("Fact", "", tresTasas(), "Efectivo", true, true, false, 0, obra))}};
     }},
    {"AlbaranDebido",
     [](LineasEscritasTest& t) {
         auto d = LineasEscritasTest::documento("Alb", tresTasas(), "Pendiente");
         const auto r = escritorio_test::graba(d);
         return std::vector<Hecho> {{"Alb", r.Numero}};
     }},
    {"TicketsAgrupadosEnUnaFactura",
     [](LineasEscritasTest& t) {
         const qint32 a = t.caja({{"A1", 1, 10.00}}, {{QStringLiteral("Efectivo"), 1000}});
         const qint32 b = t.caja({{"B2", 3, 4.99}, {"A1", -1, 10.00}}, {{QStringLiteral("Efectivo"), 497}});
         t.a(QDate(2025, 5, 15), 10);
         return std::vector<Hecho> {{"Ticket", a}, {"Ticket", b}, {"Fact", t.agrupadas("Ticket", {a, b})}};
     }},
    {"TicketPasadoAFacturaYAlbaranAFactura",
     [](LineasEscritasTest& t) {
         const qint32 n = t.caja({{"A1", 2, 10.37}, {"C3", 1, 3.33}}, {{QStringLiteral("Efectivo"), 2407}});
         auto d = LineasEscritasTest::documento("Alb", tresTasas(), "Pendiente");
         const qint32 alb = escritorio_test::graba(d).Numero;
         t.a(QDate(2025, 5, 15), 10);
         return std::vector<Hecho> {{"Ticket", n},
                                    {"Fact", t.pasa("Ticket", n, 2025, "Factura").Numero},
                                    {"Alb", alb},
                                    {"Fact", t.pasa("Alb", alb, 2025, "Factura").Numero}};
     }},
    {"FacturaPasadaAUnTicket",
     [](LineasEscritasTest& t) {
         const qint32 f = t.cobrado(LineasEscritasTest::documento("Fact", tresTasas()));
         t.pasa("Fact", f, 2025, "Ticket");
         return std::vector<Hecho> {{"Fact", f}, {"Ticket", t.ultimo("Ticket")}};
     }},
};

TEST_P(LineasEscritasTest, ComoLeidasDelDocumentoGuardado)
{
    a(QDate(2025, 5, 14), 10);
    const std::vector<Hecho> hechos = GetParam().hace(*this);
    if (HasFatalFailure())
        return;
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    std::vector<std::vector<std::string>> escritas;
    for (const Hecho& h : hechos) {
        const Cobros_Registro::Clave c {2025, QString::fromLatin1(h.tipo), h.numero, QString()};
        escritas.push_back(filas(*db, c));
        EXPECT_FALSE(escritas.back().empty()) << h.tipo << ' ' << h.numero;
    }
    // Followed again from the stored documents, in the order they were made.
    for (const Hecho& h : hechos)
        ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Cobros_Lineas WHERE Ano = 2025 AND Tipo = ? AND Numero = ? AND Serie = ''"),
                                {QString::fromLatin1(h.tipo), h.numero}));
    for (std::size_t i = 0; i < hechos.size(); ++i) {
        SCOPED_TRACE(std::string(hechos[i].tipo) + ' ' + std::to_string(hechos[i].numero));
        const Cobros_Registro::Clave c {2025, QString::fromLatin1(hechos[i].tipo), hechos[i].numero, QString()};
        ASSERT_TRUE(Cobros_Lineas::Completa(*db, c));
        EXPECT_EQ(filas(*db, c), escritas[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Escritas, LineasEscritasTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<EscritasCaso>& i) { return std::string(i.param.nombre); });

} // namespace
