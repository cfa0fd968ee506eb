// A credit note that gives back the whole of a document holding a till sale (passed through a quote
// or a repair order at net prices, whose cents cannot all come back line by line): the closing's
// articles of its day and the article movements give back what the sale booked of each article,
// through the program's own saves on a new shop.
#include "dias_tienda_fixture.h"

#include "reports/MovArt.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kVentaDia(2025, 5, 14);
const QDate kAbonoDia(2025, 5, 20);

struct Abono_Cadena {
    const char* nombre;
    std::vector<std::pair<const char*, bool>> pasos;   // the targets "Pasar a" is given, with VAT included
    const char* abono;                                 // the credit note's target
    bool entero;                                       // the whole of it; else its first line alone
    qint64 ventas;                                     // the closing's Total ventas on the credit note's day
    std::vector<std::pair<const char*, qint64>> articulos;   // its articles there, one unit each given back: code, cents
    std::vector<std::string> movimientos;              // the credit note's movements: "A1 -1 -32.01"
};

// The closing's Total ventas and articles of `dia`: "A1 x-1 -32.01".
std::pair<qint64, std::vector<std::string>> abonoCierre(const QDate& dia)
{
    const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    std::vector<std::string> articulos;
    for (const Cierre2::Articulo& x : r.Articulos)
        articulos.push_back(
            QStringLiteral("%1 x%2 %3").arg(x.Codigo, Basico::Numero_SQL(x.Cantidad), Cierre2::Texto_Importe(x.Centimos)).toStdString());
    return {r.Total_Ventas, articulos};
}

// The articles given back (`signo` -1) or taken back again (1), as the closing lists them.
std::vector<std::string> abonoArticulos(const std::vector<std::pair<const char*, qint64>>& articulos, int signo)
{
    std::vector<std::string> t;
    for (const auto& [codigo, centimos] : articulos)
        t.push_back(std::string(codigo) + " x" + std::to_string(signo) + ' '
                    + Cierre2::Texto_Importe(signo * centimos).toStdString());
    return t;
}

void PrintTo(const Abono_Cadena& c, std::ostream* os)
{
    *os << c.nombre;
}

class AbonoEnteroTest : public DiasTiendaTest, public ::testing::WithParamInterface<Abono_Cadena> {};

TEST_P(AbonoEnteroTest, DevuelveLoQueSeVendio)
{
    const Abono_Cadena& c = GetParam();
    a(kVentaDia, 10);
    qint32 n = caja({{"A1", 1, 32.01}, {"B2", 1, 64.58}}, {{QStringLiteral("Efectivo"), 9659}});
    QString tipo = QStringLiteral("Ticket");
    int dia = 0;
    for (const auto& [destino, iva] : c.pasos) {
        a(kVentaDia.addDays(++dia), 10);
        const auto r = pasa(tipo.toLatin1().constData(), n, 2025, destino, iva);
        ASSERT_TRUE(r.ok) << destino;
        n = r.Numero;
        tipo = r.Abre.Nombre_Form;
    }
    a(kAbonoDia, 10);
    if (c.entero) {
        ASSERT_TRUE(pasa(tipo.toLatin1().constData(), n, 2025, c.abono).ok);
    } else {
        auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor(tipo.toLatin1().constData(), n, QString()),
                                                 {QString::fromUtf8(c.abono), QString(), true, std::nullopt});
        abono.doc.Lineas.resize(1);
        escritorio_test::totales(abono, false);
        ASSERT_TRUE(escritorio_test::graba(abono).ok);
    }
    const qint32 abono = ultimo(tipo.toLatin1().constData());

    EXPECT_EQ(abonoCierre(kAbonoDia), std::pair(c.ventas, abonoArticulos(c.articulos, -1)));

    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    std::vector<std::string> movimientos;
    for (const char* codigo : {"A1", "B2"}) {
        const MovArt::Resultado m = MovArt::Calcula_Movimientos(*db, QString::fromLatin1(codigo), kVentaDia, kAbonoDia);
        EXPECT_TRUE(m.No_Leidos.isEmpty());
        for (const MovArt::Movimiento& x : m.Salidas)
            if (x.Fecha == kAbonoDia) {
                EXPECT_EQ(x.Numero, abono);
                movimientos.push_back(std::string(codigo) + ' ' + x.Cantidad.toStdString() + ' ' + x.Importe.toStdString());
            }
    }
    EXPECT_EQ(movimientos, c.movimientos);

    // Deleted the next day: that day takes back exactly what it gave back.
    a(kAbonoDia.addDays(1), 10);
    ASSERT_TRUE(Universal::Borra_Documento(tipo, abono, QString(), 2025, -1).ok);
    EXPECT_EQ(abonoCierre(kAbonoDia.addDays(1)), std::pair(-c.ventas, abonoArticulos(c.articulos, 1)));
    EXPECT_EQ(abonoCierre(kAbonoDia), std::pair(c.ventas, abonoArticulos(c.articulos, -1)));
}

const Abono_Cadena kAbonosCadena[] = {
    {"PresupuestoNetoFactura", {{"Presupuesto", false}, {"Factura", true}}, "Factura de abono", true, -9659,
     {{"A1", 3201}, {"B2", 6458}}, {"A1 -1 -32.01", "B2 -1 -64.58"}},
    {"PartePresupuestoFacturaAlbaran", {{"Parte de Reparación", true}, {"Presupuesto", true}, {"Factura", true}, {"Albarán", true}},
     "Albarán de abono", true, -9659, {{"A1", 3201}, {"B2", 6458}}, {"A1 -1 -32.01", "B2 -1 -64.58"}},
    {"ParteFactura", {{"Parte de Reparación", true}, {"Factura", true}}, "Factura de abono", true, -9659,
     {{"A1", 3201}, {"B2", 6458}}, {"A1 -1 -32.01", "B2 -1 -64.58"}},
    // A line alone gives back what its own amount holds in money (26.45 + 21 %); its unit is still
    // the one the ticket sold at 32.01, and the movements value it so.
    {"PresupuestoNetoFacturaUnaLinea", {{"Presupuesto", false}, {"Factura", true}}, "Factura de abono", false, -3200,
     {{"A1", 3200}}, {"A1 -1 -32.01"}},
    // Prices with VAT all the way: each line as it was sold.
    {"PresupuestoConIvaFactura", {{"Presupuesto", true}, {"Factura", true}}, "Factura de abono", true, -9659,
     {{"A1", 3201}, {"B2", 6458}}, {"A1 -1 -32.01", "B2 -1 -64.58"}},
};

INSTANTIATE_TEST_SUITE_P(Cadenas, AbonoEnteroTest, ::testing::ValuesIn(kAbonosCadena),
                         [](const ::testing::TestParamInfo<Abono_Cadena>& i) { return std::string(i.param.nombre); });

} // namespace
