// What a document made from others moves, read by the stock and by the article movements alike:
// every chain through the program's own saves and "Pasar a" on a new shop; each unit is listed
// once, on the document whose save moved it, valued as the line that moved it (a unit put back
// as the line it was sold on), and the listed units are what the stock lost.
#include "dias_tienda_fixture.h"

#include "documents/Lineas.h"
#include "masters/Arts_Graba.h"
#include "reports/MovArt.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kCadenaDia(2025, 5, 14);

// What the document of one step has changed at the desk before it is passed on.
enum class Cambio_Mov {
    Nada,
    Mas,           // a line of M1 x1 added
    Otro,          // its M1 lines swapped for one of N1
    Quita,         // its first M1 line taken off
    Menos,         // its M1 line lowered to one unit
    Concepto,      // its M1 line renamed "M1 nuevo"
    ConceptoMas,   // ... and raised to two units
    SoloNuevo,     // only its line of "M1 nuevo" kept, at 30.00
    Precio,        // its M1 line's price set to 100.00
};

// A listed movement: the concept searched, the document, units and amount.
struct Fila_Mov {
    std::string concepto, documento;
    double unidades;
    std::string importe;
    bool operator==(const Fila_Mov&) const = default;
};

void PrintTo(const Fila_Mov& f, std::ostream* os)
{
    *os << f.concepto << ": " << f.documento << ' ' << f.unidades << ' ' << f.importe;
}

struct Cadena_Mov {
    const char* nombre;
    const char* inicio;   // "Ticket": a till sale of `lineas` (prices with tax); else a desk document (net, 21 %)
    std::vector<std::tuple<const char*, double, double>> lineas;   // code, units, unit price
    std::vector<const char*> pasos;   // the targets "Pasar a" is given, in order
    int paso;                         // the step (from 1) whose document is changed; 0 none
    Cambio_Mov cambio;
    std::vector<Fila_Mov> filas;      // the movements of "M1" and of "M1 nuevo" (purchases: "compra ...")
    const char* segundo = nullptr;    // a desk start's second line named so (its code when none)
};

void PrintTo(const Cadena_Mov& c, std::ostream* os)
{
    *os << c.nombre;
}

class CadenaMovTest : public DiasTiendaTest, public ::testing::WithParamInterface<Cadena_Mov> {
protected:
    static double existencias()
    {
        auto db = Basico::abreVentas();
        return db ? db->scalar(QStringLiteral("SELECT COALESCE(Existencias, 0) FROM Arts WHERE CBarras = 'M1'")).toDouble() : -1;
    }
    // The line edited in the editor's entry row: its concept and units, its price kept unless given.
    static void edita(Universal::Linea& l, int fila, const QString& concepto, const QString& uds, const QString& precio = {})
    {
        Universal::Entrada_Linea e;
        e.Codigo = l[1];
        e.Concepto = concepto;
        e.Uds = uds;
        e.Precio = precio.isEmpty() ? l[4] : precio;
        e.Dto = l[5];
        e.Total = Basico::Numero_SQL(Universal::Importe_Linea(Basico::Numero_Tecleado(e.Precio), Basico::Numero_Tecleado(uds),
                                                              Basico::Numero_Tecleado(l[5])));
        e.Serie = l[7];
        e.Tasa = l[8];
        l = Universal::Linea_Desde_Entrada(e, fila, QStringLiteral("1"));
    }
    static void cambia(Universal::Documento_Grabar& d, Cambio_Mov cambio)
    {
        auto& lineas = d.doc.Lineas;
        const auto m1 = std::find_if(lineas.begin(), lineas.end(), [](const Universal::Linea& l) { return l[1] == QLatin1String("M1"); });
        ASSERT_NE(m1, lineas.end());
        const int fila = int(m1 - lineas.begin());
        switch (cambio) {
        case Cambio_Mov::Nada:
            break;
        case Cambio_Mov::Mas:
            lineaMas(d, "M1");
            break;
        case Cambio_Mov::Otro:
            std::erase_if(lineas, [](const Universal::Linea& l) { return l[1] == QLatin1String("M1"); });
            lineaMas(d, "N1");
            break;
        case Cambio_Mov::Quita:
            lineas.erase(m1);
            break;
        case Cambio_Mov::Menos:
            edita(*m1, fila, (*m1)[2], QStringLiteral("1"));
            break;
        case Cambio_Mov::Concepto:
        case Cambio_Mov::ConceptoMas:
            edita(*m1, fila, QStringLiteral("M1 nuevo"), cambio == Cambio_Mov::Concepto ? (*m1)[3] : QStringLiteral("2"));
            break;
        case Cambio_Mov::SoloNuevo: {
            std::erase_if(lineas, [](const Universal::Linea& l) { return l[1] == QLatin1String("M1") && l[2] != QLatin1String("M1 nuevo"); });
            ASSERT_EQ(lineas.size(), 1u);
            edita(lineas[0], 0, lineas[0][2], lineas[0][3], QStringLiteral("30"));
            break;
        }
        case Cambio_Mov::Precio:
            edita(*m1, fila, (*m1)[2], (*m1)[3], QStringLiteral("100,00"));
            break;
        }
    }
};

TEST_P(CadenaMovTest, CadaUnidadDondeSeMovio)
{
    const Cadena_Mov& c = GetParam();
    for (const char* codigo : {"M1", "N1"}) {
        Arts::Ficha f;
        f.codigo = f.concepto = QString::fromLatin1(codigo);
        f.actuales = QStringLiteral("100");
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    a(kCadenaDia, 10);
    qint32 n = 0;
    if (QLatin1String(c.inicio) == QLatin1String("Ticket")) {
        qint64 total = 0;
        for (const auto& [codigo, uds, precio] : c.lineas)
            total += std::llround(uds * precio * 100);
        n = caja(c.lineas, {{"Efectivo", total}});
    } else {
        std::vector<escritorio_test::Linea> lineas;
        for (const auto& [codigo, uds, precio] : c.lineas)
            lineas.push_back({codigo, uds, precio, 21});
        auto d = documento(c.inicio, lineas, "Efectivo", true);
        if (c.segundo)
            edita(d.doc.Lineas.at(1), 1, QString::fromUtf8(c.segundo), d.doc.Lineas.at(1)[3]);
        escritorio_test::totales(d, false);
        const auto r = escritorio_test::graba(d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        n = r.Numero;
    }
    QString tipo = QString::fromLatin1(c.inicio);
    int paso = 0;
    for (const char* destino : c.pasos) {
        a(kCadenaDia.addDays(++paso), 10);
        const auto r = pasa(tipo.toLatin1().constData(), n, 2025, destino);
        ASSERT_TRUE(r.ok) << destino;
        n = r.Numero;
        tipo = Universal::Destino_Pasar(QString::fromUtf8(destino))->Codigo;
        if (paso == c.paso) {
            auto o = escritorio_test::enEditor(tipo.toLatin1().constData(), n, QString());
            cambia(o.d, c.cambio);
            if (HasFatalFailure())
                return;
            escritorio_test::totales(o.d, false);
            const auto g = escritorio_test::graba(o.d);
            ASSERT_TRUE(g.ok) << g.error.toStdString();
        }
    }

    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    std::vector<Fila_Mov> filas;
    double unidades = 0;
    for (const char* concepto : {"M1", "M1 nuevo"}) {
        const MovArt::Resultado r = MovArt::Calcula_Movimientos(*db, QString::fromLatin1(concepto), kCadenaDia, kCadenaDia.addDays(5));
        EXPECT_TRUE(r.No_Leidos.isEmpty());
        for (const auto& [lado, total, signo] : {std::tuple {&r.Salidas, &r.Total_Salidas, 1}, std::tuple {&r.Entradas, &r.Total_Entradas, -1}}) {
            double importe = 0;
            for (const MovArt::Movimiento& m : *lado) {
                filas.push_back({concepto, (signo == 1 ? "" : "compra ") + m.Documento.toStdString(), m.Unidades, m.Importe.toStdString()});
                unidades += signo * m.Unidades;
                importe += m.Valor_Importe;
            }
            // The totals hold every row's amount, a unit put back's too.
            if (!lado->empty()) {
                EXPECT_EQ(total->Importe.toStdString(), Basico::Importe_SQL(importe).toStdString()) << concepto;
            }
        }
    }
    EXPECT_EQ(filas, c.filas);
    EXPECT_EQ(100 - existencias(), unidades);
}

using enum Cambio_Mov;

const Cadena_Mov kCadenasMov[] = {
    {"TicketAlbaranFactura", "Ticket", {{"M1", 1, 12.10}}, {"Albarán", "Factura"}, 0, Nada, {{"M1", "Ticket", 1, "12.10"}}},
    {"TicketParteFactura", "Ticket", {{"M1", 1, 12.10}}, {"Parte de Reparación", "Factura"}, 0, Nada, {{"M1", "Ticket", 1, "12.10"}}},
    {"TicketPresupuestoFactura", "Ticket", {{"M1", 1, 12.10}}, {"Presupuesto", "Factura"}, 0, Nada, {{"M1", "Ticket", 1, "12.10"}}},
    {"TicketPartePresupuestoFactura", "Ticket", {{"M1", 1, 12.10}}, {"Parte de Reparación", "Presupuesto", "Factura"}, 0, Nada,
     {{"M1", "Ticket", 1, "12.10"}}},
    {"TicketAlbaranConOtraFactura", "Ticket", {{"M1", 1, 12.10}}, {"Albarán", "Factura"}, 1, Mas,
     {{"M1", "Ticket", 1, "12.10"}, {"M1", "Albarán", 1, "10.00"}}},
    {"TicketPresupuestoConOtraFactura", "Ticket", {{"M1", 1, 12.10}}, {"Presupuesto", "Factura"}, 1, Mas,
     {{"M1", "Ticket", 1, "12.10"}, {"M1", "Factura", 1, "10.00"}}},
    {"FacturaSola", "Fact", {{"M1", 1, 10.00}}, {}, 0, Nada, {{"M1", "Factura", 1, "12.10"}}},
    {"FacturaPresupuestoTicket", "Fact", {{"M1", 1, 10.00}}, {"Presupuesto", "Ticket"}, 0, Nada, {{"M1", "Factura", 1, "12.10"}}},
    {"TicketPresupuestoOtroArticuloFactura", "Ticket", {{"M1", 1, 12.10}}, {"Presupuesto", "Factura"}, 1, Otro,
     {{"M1", "Ticket", 1, "12.10"}, {"M1", "Factura", -1, "-12.10"}}},
    {"TicketParteOtroArticuloAlbaran", "Ticket", {{"M1", 1, 12.10}}, {"Parte de Reparación", "Albarán"}, 1, Otro,
     {{"M1", "Ticket", 1, "12.10"}, {"M1", "Albarán", -1, "-12.10"}}},
    {"TicketAlbaranOtroArticuloFactura", "Ticket", {{"M1", 1, 12.10}}, {"Albarán", "Factura"}, 2, Otro,
     {{"M1", "Ticket", 1, "12.10"}, {"M1", "Factura", -1, "-12.10"}}},
    {"FacturaPresupuestoOtroArticuloAlbaran", "Fact", {{"M1", 1, 10.00}}, {"Presupuesto", "Albarán"}, 1, Otro,
     {{"M1", "Factura", 1, "12.10"}, {"M1", "Albarán", -1, "-12.10"}}},
    // Of two lines of M1 at different prices, the one taken off is put back at its own.
    {"TicketDosPreciosPresupuestoQuitaFactura", "Ticket", {{"M1", 1, 12.10}, {"M1", 1, 24.20}}, {"Presupuesto", "Factura"}, 1, Quita,
     {{"M1", "Ticket", 1, "12.10"}, {"M1", "Ticket", 1, "24.20"}, {"M1", "Factura", -1, "-12.10"}}},
    {"TicketTresPresupuestoUnaFactura", "Ticket", {{"M1", 3, 12.10}}, {"Presupuesto", "Factura"}, 1, Menos,
     {{"M1", "Ticket", 3, "36.30"}, {"M1", "Factura", -2, "-24.20"}}},
    // A line renamed on the way is still the unit its code names: it is listed once, where it moved.
    {"TicketPresupuestoOtroConceptoFactura", "Ticket", {{"M1", 1, 12.10}}, {"Presupuesto", "Factura"}, 1, Concepto,
     {{"M1", "Ticket", 1, "12.10"}}},
    {"TicketAlbaranOtroConceptoFactura", "Ticket", {{"M1", 1, 12.10}}, {"Albarán", "Factura"}, 1, Concepto,
     {{"M1", "Ticket", 1, "12.10"}}},
    {"TicketPresupuestoOtroConceptoMasFactura", "Ticket", {{"M1", 1, 12.10}}, {"Presupuesto", "Factura"}, 1, ConceptoMas,
     {{"M1", "Ticket", 1, "12.10"}, {"M1 nuevo", "Factura", 1, "12.10"}}},
    // Of two lines of M1 of two concepts, the one kept at another price takes the unit of its own
    // concept; the other is put back at its own price.
    {"FacturaDosConceptosPresupuestoUnoOtroPrecioAlbaran", "Fact", {{"M1", 1, 10.00}, {"M1", 1, 20.00}}, {"Presupuesto", "Albarán"}, 1,
     SoloNuevo, {{"M1", "Factura", 1, "12.10"}, {"M1", "Albarán", -1, "-12.10"}, {"M1 nuevo", "Factura", 1, "24.20"}}, "M1 nuevo"},
    {"CompraFacturaOtroArticulo", "ACompra", {{"M1", 1, 10.00}}, {"Factura de compra"}, 1, Otro,
     {{"M1", "compra Albarán", 1, "12.10"}, {"M1", "compra Factura", -1, "-12.10"}}},
    {"TicketDevuelto", "Ticket", {{"M1", 1, 12.10}}, {"Ticket de abono"}, 0, Nada, {{"M1", "Ticket", 1, "12.10"}, {"M1", "Ticket", -1, "-12.10"}}},
    // A ticket's price with tax whose net price in a repair order loses a cent (59.78 is 49.40 net,
    // 59.77 with its tax): the unit given back or put back is worth what the ticket booked.
    {"TicketParteAlbaranAbonado", "Ticket", {{"N1", 1, 68.40}, {"M1", 1, 59.78}}, {"Parte de Reparación", "Albarán", "Albarán de abono"}, 0,
     Nada, {{"M1", "Ticket", 1, "59.78"}, {"M1", "Albarán", -1, "-59.78"}}},
    // ... or takes the cent its rate's base lost (64.58 is 53.37 net, 53.38 in the repair order).
    {"TicketParteCentimoAlbaranAbonado", "Ticket", {{"N1", 1, 32.01}, {"M1", 1, 64.58}}, {"Parte de Reparación", "Albarán", "Albarán de abono"},
     0, Nada, {{"M1", "Ticket", 1, "64.58"}, {"M1", "Albarán", -1, "-64.58"}}},
    {"TicketParteFacturaAbonada", "Ticket", {{"N1", 1, 68.40}, {"M1", 1, 59.78}}, {"Parte de Reparación", "Factura", "Factura de abono"}, 0, Nada,
     {{"M1", "Ticket", 1, "59.78"}, {"M1", "Factura", -1, "-59.78"}}},
    {"TicketParteAlbaranPresupuestoOtroArticuloFactura", "Ticket", {{"N1", 1, 68.40}, {"M1", 1, 59.78}},
     {"Parte de Reparación", "Albarán", "Presupuesto", "Factura"}, 3, Otro, {{"M1", "Ticket", 1, "59.78"}, {"M1", "Factura", -1, "-59.78"}}},
    // Repriced on the way, it is given back at its own price.
    {"TicketPartePrecioAlbaranAbonado", "Ticket", {{"N1", 1, 68.40}, {"M1", 1, 59.78}}, {"Parte de Reparación", "Albarán", "Albarán de abono"},
     1, Precio, {{"M1", "Ticket", 1, "59.78"}, {"M1", "Albarán", -1, "-121.00"}}},
};

INSTANTIATE_TEST_SUITE_P(Cadenas, CadenaMovTest, ::testing::ValuesIn(kCadenasMov),
                         [](const ::testing::TestParamInfo<Cadena_Mov>& i) { return std::string(i.param.nombre); });

} // namespace
