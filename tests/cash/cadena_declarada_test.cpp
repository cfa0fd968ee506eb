// A sale passed into a quote that is given a line of 10.00 and then made into a ticket (or an
// invoice), straight or through a delivery note, by "Pasar a" and the payment window it opens:
// the VAT report over the chain's days declares what the closings sold, in whole cents, each sale
// once (the ticket made last declares what was added on the way; an invoice made last declares
// everything). Every document made through the program's own saves on a new shop.
#include "dias_tienda_fixture.h"

#include "platform/query.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kAntes(2025, 5, 14);
const QDate kHoy(2025, 5, 15);
const QString kContado = QStringLiteral("VENTAS CONTADO");

enum class Fuente {
    Ticket,             // a desk ticket of 20.00 paid in cash
    Ticket_Descuento,   // the same less "2,65"
    Ticket_Contado,     // the same for the cash customer
    Caja_Parte,         // a till ticket of 20.00, 10.00 paid in cash and 10.00 owed
    Factura_Retenida,   // a desk invoice of 20.00 + 21 %, 15 % withheld, paid in cash
};

struct Caso_Cadena {
    const char* nombre;
    Fuente fuente;
    const char* destino;   // what the quote is made into
    bool nota = false;     // the quote made into a delivery note first, that one into `destino`
};

void PrintTo(const Caso_Cadena& c, std::ostream* os)
{
    *os << c.nombre;
}

class CadenaDeclaradaTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Cadena> {};

TEST_P(CadenaDeclaradaTest, ElInformeDeImpuestosDeclaraLoQueSeVendio)
{
    const Caso_Cadena& c = GetParam();
    a(kAntes, 10);
    const char* tipo = "Ticket";
    qint32 n = 0;
    if (c.fuente == Fuente::Caja_Parte) {
        n = caja({{"A1", 1, 20.00}}, {{QStringLiteral("Efectivo"), 1000}, {QStringLiteral("Pendiente"), 1000}});
    } else {
        const bool factura = c.fuente == Fuente::Factura_Retenida;
        tipo = factura ? "Fact" : "Ticket";
        auto d = documento(tipo, {{"A1", 1, 20.00, 21}});
        if (c.fuente == Fuente::Ticket_Contado) {
            d.doc.Cliente = kContado;
            d.doc.CodCli.reset();
        }
        escritorio_test::conFinal(d, c.fuente == Fuente::Ticket_Descuento ? "2,65" : "", factura ? "15" : "");
        escritorio_test::totales(d, false);
        const auto r = ventanaCobro(d, {{QStringLiteral("Efectivo"), std::llround(Basico::Numero_Tecleado(d.A_Pagar) * 100)}});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        n = r.Numero;
    }
    ASSERT_NE(n, 0);

    a(kHoy, 11);
    const qint32 m = pasa(tipo, n, 2025, "Presupuesto").Numero;
    ASSERT_NE(m, 0);
    Universal::Origen_Paso o = escritorio_test::enEditor("Pres", m, QString());
    lineaMas(o.d, "E1");
    escritorio_test::totales(o.d, false);
    escritorio_test::graba(o.d);
    const char* ultimo = "Pres";
    qint32 u = m;
    if (c.nota) {
        ultimo = "Alb";
        u = pasa("Pres", m, 2025, "Albarán").Numero;
        ASSERT_NE(u, 0);
    }
    // What is owed now taken in cash, as the window asks it.
    const auto p = pasaConVentana(escritorio_test::enEditor(ultimo, u, QString()), {QString::fromUtf8(c.destino), QString(), true, std::nullopt},
                                  [](const std::map<QString, qint64>&, qint64 debido) {
                                      return std::map<QString, qint64> {{QStringLiteral("Efectivo"), debido}};
                                  });
    ASSERT_TRUE(p.r.ok) << p.r.error.toStdString();

    // What the document made last withholds of the whole chain (on its stored base): no tax, and
    // no sale less.
    qint64 retenido = 0;
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        ASSERT_TRUE(db);
        const char* hecho = QLatin1String(c.destino) == QLatin1String("Ticket") ? "Ticket" : "Fact";
        auto q = db->prepare(QStringLiteral("SELECT Importe, Retencion FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(hecho)));
        ASSERT_TRUE(q && q->bind({p.r.Numero}) && q->next());
        retenido = std::llround(q->number(0) * q->number(1));
    }
    const qint64 antes = lee(kAntes).Ventas, hoy = lee(kHoy).Ventas;
    EXPECT_EQ(declarado(kAntes, kHoy) - retenido, antes + hoy);
    // A ticket made last declares on its day what was added, as its source did on its own (an
    // invoice declares everything on its day; a withholding is no sale less).
    if (QLatin1String(c.destino) == QLatin1String("Ticket") && c.fuente != Fuente::Factura_Retenida) {
        EXPECT_EQ(declarado(kAntes, kAntes), antes);
        EXPECT_EQ(declarado(kHoy, kHoy), hoy);
    }
    EXPECT_NE(declarado(kHoy, kHoy), 0);
}

const Caso_Cadena kCadenas[] = {
    {"TicketATicket", Fuente::Ticket, "Ticket"},
    {"TicketConDescuentoATicket", Fuente::Ticket_Descuento, "Ticket"},
    {"TicketDeContadoATicket", Fuente::Ticket_Contado, "Ticket"},
    {"CajaEnParteATicket", Fuente::Caja_Parte, "Ticket"},
    {"FacturaRetenidaATicket", Fuente::Factura_Retenida, "Ticket"},
    {"TicketAFactura", Fuente::Ticket, "Factura"},
    {"TicketConDescuentoAFactura", Fuente::Ticket_Descuento, "Factura"},
    {"TicketDeContadoAFactura", Fuente::Ticket_Contado, "Factura"},
    {"CajaEnParteAFactura", Fuente::Caja_Parte, "Factura"},
    // What the quote added is the note's sale, which the ticket made of it declares.
    {"TicketPorNotaATicket", Fuente::Ticket, "Ticket", true},
    {"FacturaRetenidaPorNotaATicket", Fuente::Factura_Retenida, "Ticket", true},
};

INSTANTIATE_TEST_SUITE_P(Cadenas, CadenaDeclaradaTest, ::testing::ValuesIn(kCadenas),
                         [](const ::testing::TestParamInfo<Caso_Cadena>& i) { return std::string(i.param.nombre); });

} // namespace
