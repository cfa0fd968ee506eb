// What a document made from others moves, read by the stock and by the article movements alike:
// every chain through the program's own saves and "Pasar a" on a new shop; each unit is listed
// once, on the document whose save moved it, and the listed units are what the stock lost.
#include "dias_tienda_fixture.h"

#include "masters/Arts_Graba.h"
#include "reports/MovArt.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kCadenaDia(2025, 5, 14);

struct Cadena_Mov {
    const char* nombre;
    const char* inicio;                 // "Ticket": a till sale of M1 x1; "Fact": a desk invoice of it
    std::vector<const char*> pasos;     // the targets "Pasar a" is given, in order
    int conLinea;                       // the step (from 1) whose document gets a line of M1 x1 more; 0 none
    bool otroArticulo;                  // ... its M1 line swapped for one of N1 instead
    std::vector<std::pair<std::string, double>> filas;   // the movements: document and units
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
};

TEST_P(CadenaMovTest, CadaUnidadDondeSeMovio)
{
    const Cadena_Mov& c = GetParam();
    Arts::Ficha f;
    f.codigo = f.concepto = QStringLiteral("M1");
    f.actuales = QStringLiteral("100");
    QString error;
    ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    Arts::Ficha otro;
    otro.codigo = otro.concepto = QStringLiteral("N1");
    otro.actuales = QStringLiteral("100");
    ASSERT_TRUE(Arts::alta(otro, &error)) << error.toStdString();
    a(kCadenaDia, 10);
    qint32 n = 0;
    if (QLatin1String(c.inicio) == QLatin1String("Ticket")) {
        n = caja({{"M1", 1, 12.10}}, {{"Efectivo", 1210}});
    } else {
        auto d = documento(c.inicio, {{"M1", 1, 10.00, 21}}, "Efectivo", true);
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
        if (paso == c.conLinea) {
            auto o = escritorio_test::enEditor(tipo.toLatin1().constData(), n, QString());
            if (c.otroArticulo) {
                const auto antes = o.d.doc.Lineas.size();
                std::erase_if(o.d.doc.Lineas, [](const Universal::Linea& l) { return l[1] == QLatin1String("M1"); });
                ASSERT_EQ(o.d.doc.Lineas.size(), antes - 1);
            }
            lineaMas(o.d, c.otroArticulo ? "N1" : "M1");
            escritorio_test::totales(o.d, false);
            const auto g = escritorio_test::graba(o.d);
            ASSERT_TRUE(g.ok) << g.error.toStdString();
        }
    }

    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    const MovArt::Resultado r = MovArt::Calcula_Movimientos(*db, QStringLiteral("M1"), kCadenaDia, kCadenaDia.addDays(5));
    EXPECT_TRUE(r.No_Leidos.isEmpty());
    std::vector<std::pair<std::string, double>> filas;
    double unidades = 0;
    for (const MovArt::Movimiento& m : r.Salidas) {
        filas.emplace_back(m.Documento.toStdString(), m.Unidades);
        unidades += m.Unidades;
    }
    EXPECT_EQ(filas, c.filas);
    EXPECT_TRUE(r.Entradas.empty());
    EXPECT_EQ(100 - existencias(), unidades);
}

const Cadena_Mov kCadenasMov[] = {
    {"TicketAlbaranFactura", "Ticket", {"Albarán", "Factura"}, 0, false, {{"Ticket", 1}}},
    {"TicketParteFactura", "Ticket", {"Parte de Reparación", "Factura"}, 0, false, {{"Ticket", 1}}},
    {"TicketPresupuestoFactura", "Ticket", {"Presupuesto", "Factura"}, 0, false, {{"Ticket", 1}}},
    {"TicketPartePresupuestoFactura", "Ticket", {"Parte de Reparación", "Presupuesto", "Factura"}, 0, false, {{"Ticket", 1}}},
    {"TicketAlbaranConOtraFactura", "Ticket", {"Albarán", "Factura"}, 1, false, {{"Ticket", 1}, {"Albarán", 1}}},
    {"TicketPresupuestoConOtraFactura", "Ticket", {"Presupuesto", "Factura"}, 1, false, {{"Ticket", 1}, {"Factura", 1}}},
    {"FacturaSola", "Fact", {}, 0, false, {{"Factura", 1}}},
    {"FacturaPresupuestoTicket", "Fact", {"Presupuesto", "Ticket"}, 0, false, {{"Factura", 1}}},
    {"TicketPresupuestoOtroArticuloFactura", "Ticket", {"Presupuesto", "Factura"}, 1, true, {{"Ticket", 1}, {"Factura", -1}}},
    {"TicketParteOtroArticuloAlbaran", "Ticket", {"Parte de Reparación", "Albarán"}, 1, true, {{"Ticket", 1}, {"Albarán", -1}}},
    {"TicketAlbaranOtroArticuloFactura", "Ticket", {"Albarán", "Factura"}, 2, true, {{"Ticket", 1}, {"Factura", -1}}},
    {"TicketDevuelto", "Ticket", {"Ticket de abono"}, 0, false, {{"Ticket", 1}, {"Ticket", -1}}},
};

INSTANTIATE_TEST_SUITE_P(Cadenas, CadenaMovTest, ::testing::ValuesIn(kCadenasMov),
                         [](const ::testing::TestParamInfo<Cadena_Mov>& i) { return std::string(i.param.nombre); });

} // namespace
