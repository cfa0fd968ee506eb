// The reading without payments (the sales reports'): the record's sale rows alone give the
// documents the whole reading gives of each day, but for the days that only took money; a day
// whose sales add up to nothing keeps its document when that day's payments of it do not.
#include "dias_tienda_fixture.h"

#include <functional>

#include "documents/Graba_Documento.h"
#include "sales/Ventas_Dia.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kSoloD14(2025, 5, 14);
const QDate kSoloD15(2025, 5, 15);

// Every field the reports read of a document, as one text ("Fact 1 2025-05-14 0" first).
QString soloVentasDescribe(const Ventas_Dia::Documento& d)
{
    QStringList s {d.Tipo, QString::number(d.Numero), d.Fecha.toString(Qt::ISODate), QString::number(d.A_Pagar), d.Serie,
                   d.Fecha_Documento.toString(Qt::ISODate), d.Hora, d.Cliente, d.Vendedor, d.Pago, QString::number(d.Base),
                   QString::number(d.Pagable), QString::number(d.Ano), QString::number(d.Llevado)};
    for (const Ventas_Dia::Linea& l : d.Lineas)
        s << l.Codigo + u'/' + l.Cantidad + u'/' + QString::number(l.Importe, 'g', 17);
    return s.join(u' ');
}

// A row: what it does through the program's saves, and the documents each day reads without
// payments (their first four fields).
struct SoloVentasCaso {
    const char* nombre;
    std::function<void(DiasTiendaTest&)> hace;
    std::map<QDate, QStringList> dias;
};

void PrintTo(const SoloVentasCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class DiaVentasSoloVentasTest : public DiasTiendaTest, public ::testing::WithParamInterface<SoloVentasCaso> {
};

TEST_P(DiaVentasSoloVentasTest, ComoLaLecturaEntera)
{
    const SoloVentasCaso& caso = GetParam();
    caso.hace(*this);
    if (HasFatalFailure())
        return;
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    Ventas_Dia::Opciones porTitular;   // the sales by customer and the profit reports'
    porTitular.Totales = false;
    porTitular.Titular = true;
    porTitular.Lineas = true;
    Ventas_Dia::Opciones propios;   // each sale under the document that made it, the carried ones too
    propios.Totales = false;
    propios.Llevados = true;
    for (const auto& [dia, esperados] : caso.dias)
        for (const Ventas_Dia::Opciones& o : {porTitular, propios}) {
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString() + (o.Titular ? " por titular" : " propios"));
            QStringList enteros, leidos, primeros;
            for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*db, dia, dia.addDays(1), std::nullopt, o).Documentos)
                if (!d.Solo_Cobro)
                    enteros << soloVentasDescribe(d);
            Ventas_Dia::Opciones ventas = o;
            ventas.Pagos = false;
            for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*db, dia, dia.addDays(1), std::nullopt, ventas).Documentos) {
                EXPECT_FALSE(d.Solo_Cobro);
                leidos << soloVentasDescribe(d);
                primeros << leidos.back().section(u' ', 0, 3);
            }
            EXPECT_EQ(leidos, enteros);
            if (o.Titular)
                EXPECT_EQ(primeros, esperados);
        }
}

const std::vector<SoloVentasCaso>& soloVentasCasos()
{
    static const std::vector<SoloVentasCaso> c {
        // A sale and a return of the same amount, by cash and by card, grouped into one invoice:
        // its day sells nothing but took money by two methods.
        {"GrupoQueNoSumaNadaConDosFormas",
         [](DiasTiendaTest& t) {
             DiasTiendaTest::a(kSoloD14);
             const qint32 a = t.caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
             const qint32 b = t.caja({{"A1", -1, 10}}, {{"Tarjeta", -1000}});
             const auto r = t.agrupa("Ticket", {a, b}, 2025, {});
             ASSERT_TRUE(r.ok) << r.error.toStdString();
         },
         {{kSoloD14, {QStringLiteral("Fact 1 2025-05-14 0")}}}},
        // A ticket deleted on its own day: nothing sold, nothing taken.
        {"TicketBorradoElMismoDia",
         [](DiasTiendaTest& t) {
             DiasTiendaTest::a(kSoloD14);
             t.caja({{"A1", 1, 12}}, {{"Efectivo", 1200}});
             const qint32 n = t.caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
             ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), n, QString(), 2025, -1).ok);
         },
         {{kSoloD14, {QStringLiteral("Ticket 1 2025-05-14 1200")}}}},
        // A pending ticket paid the next day: that day only took money.
        {"TicketPagadoOtroDia",
         [](DiasTiendaTest& t) {
             DiasTiendaTest::a(kSoloD14);
             const qint32 n = t.caja({{"C3", 1, 8}}, {{"Pendiente", 800}});
             DiasTiendaTest::a(kSoloD15);
             const auto f = t.pasa("Ticket", n, 2025, "Factura");
             t.pagaDespues("Fact", f.Numero, 2025, {{"Efectivo", 800}});
         },
         {{kSoloD14, {QStringLiteral("Fact 1 2025-05-14 800")}}, {kSoloD15, {}}}},
    };
    return c;
}

// A ticket deleted on a later day by a program that kept nothing of it (no kept lines): its day
// still names it with the customer and hour the record holds, whatever the reading asks.
TEST_F(DiasTiendaTest, BorradoSinGuardarDaClienteYHoraDelRegistro)
{
    DiasTiendaTest::a(kSoloD14, 10, 30);
    caja({{"A1", 1, 12}}, {{"Efectivo", 1200}});
    DiasTiendaTest::a(kSoloD15);
    ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), 1, QString(), 2025, -1).ok);
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Cobros_Borrados")));
    Ventas_Dia::Opciones porTitular;
    porTitular.Totales = false;
    porTitular.Titular = true;
    porTitular.Pagos = false;
    Ventas_Dia::Opciones propios;
    propios.Totales = false;
    propios.Llevados = true;
    for (const Ventas_Dia::Opciones& o : {porTitular, propios, Ventas_Dia::Opciones {}}) {
        const auto leidos = Ventas_Dia::Lee(*db, kSoloD14, kSoloD15, std::nullopt, o).Documentos;
        ASSERT_EQ(leidos.size(), 1u);
        EXPECT_EQ(leidos[0].Cliente, dias_tienda::kCliente);
        EXPECT_EQ(leidos[0].Hora, QStringLiteral("10:30"));
        EXPECT_EQ(leidos[0].A_Pagar, 1200);
    }
}

INSTANTIATE_TEST_SUITE_P(SoloVentas, DiaVentasSoloVentasTest, ::testing::ValuesIn(soloVentasCasos()),
                         [](const ::testing::TestParamInfo<SoloVentasCaso>& i) { return std::string(i.param.nombre); });

} // namespace
