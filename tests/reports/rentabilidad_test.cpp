/*
 * Checks profitability computed per article and per group (customer, supplier or seller) against
 * whole expected tables. Each test stores articles, customers and documents in a shop database and
 * in one database per year, runs the calculation over a date range, turns the rows into text lines
 * and compares them in one go. Settings and documents must be written before the calculation that
 * reads them. The last part runs the same calculation in two child processes, which receive their
 * folder through the environment and the expected text through a file in it.
 */
#include <gtest/gtest.h>

#include "foundation/ConfGral_ajustes.h"
#include "cash/escritorio_fixture.h"
#include "informes_fixture.h"
#include "reports/Rentabilidad.h"

#include <QProcess>

#include "common/child_process.h"
#include "platform/files.h"

using Rentabilidad::Fila_Articulo;
using Rentabilidad::Fila_Grupo;

namespace {

// Returns std::string and not QString because gtest then prints the text itself, and a line by
// line difference when tables of several rows do not match.
std::string lineas(const QStringList& l)
{
    return l.join(u'\n').toStdString();
}
// Two fixed decimals keep floating point noise out of the comparisons, so the expected tables hold
// what remains after rounding to cents.
QString n(double v)
{
    return QString::number(v, 'f', 2);
}
// An empty optional becomes "-", which keeps "no value" apart from a computed 0.00 in the expected
// rows.
QString n(const std::optional<double>& v)
{
    return v ? n(*v) : QStringLiteral("-");
}

// Producto|UCompra|UVenta|Stock|Coste|Importe|CosteStock|BenefVenta|BenefReal|Porc
QString texto(const Fila_Articulo& f)
{
    return QStringList({f.Producto, n(f.UCompra), n(f.UVenta), n(f.Stock), n(f.Coste), n(f.Importe), n(f.CosteStock),
                        n(f.BenefVenta), n(f.BenefReal), n(f.Porc)})
        .join(u'|');
}
// Nombre|Cif|Poblacion|Provincia|Importe|Coste|Beneficio|Porc
QString texto(const Fila_Grupo& f)
{
    return QStringList({f.Nombre, f.Cif, f.Poblacion, f.Provincia, n(f.Importe), n(f.Coste), n(f.Beneficio), n(f.Porc)})
        .join(u'|');
}
// One row a line, from row `desde`.
template <typename Fila>
std::string textos(const std::vector<Fila>& filas, size_t desde = 0)
{
    // The unqualified call to texto picks the article or the group overload by row type, so a new
    // row type needs its own texto declared before it can be listed here.
    QStringList l;
    // Tests pass 1 to leave out the Varios row, which stands first in computed results. A start
    // past the end gives an empty text, not an error.
    for (size_t i = desde; i < filas.size(); ++i)
        l << texto(filas[i]);
    return lineas(l);
}

} // namespace


// Fixture with builders for the stored data and shortcuts for the two calculations. The builders
// write straight into the tables, so a test can store rows in forms the desk would not be asked
// for, such as a line without a rate or a quantity with a decimal comma.
class RentabilidadTest : public InformesTest {
protected:
    // The base set-up comes first, then both years, then the emptied shop tables, so that every
    // article, customer and supplier a test meets is one it added. Descriptions start as not
    // repeatable, which makes the description alone the key of an article row.
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2025);
        ano(2026);
        ventas("DELETE FROM Arts");
        ventas("DELETE FROM Clientes");
        ventas("DELETE FROM Proveedores");
        repite(false);
    }
    // Whether article descriptions may repeat (lines keyed by code and description).
    void repite(bool si)
    {
        // The stored flag is the reverse of the argument: "0" lets descriptions repeat and "1"
        // forbids it.
        ConfGral::Elementos_Conf_Gral() = {{1, 3, si ? "0" : "1"}};
        // A failed ASSERT here leaves only this helper; the calling test goes on with the setting
        // as it was.
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    }
    // The second currency's cost is twice the first, so a calculation that read the wrong column
    // would show doubled costs. `marca` fills both brand and family, and a default QVariant is
    // stored as NULL.
    void articulo(const char* codigo, const char* concepto, double coste, const QVariant& marca = QVariant(),
                  const QVariant& proveedor = QVariant())
    {
        ventas("INSERT INTO Arts (CBarras, Concepto, PUCMon1, PUCMon2, Marca, Familia, Proveedor, ImpVenta) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, '21')",
               {QString::fromUtf8(codigo), QString::fromUtf8(concepto), coste, coste * 2, marca, marca, proveedor});
    }
    // A header of `tipo` on 2026-06-01 (or `fecha`) and its lines: code, concept, quantity, total, rate.
    struct Linea {
        // Quantity and total are text so that a test controls exactly what is stored, as with
        // "1,5". The total is that of the whole line, not a unit price, and a null `tasa` leaves
        // the line without a rate of its own.
        const char* codigo;
        const char* concepto;
        const char* cantidad;
        const char* total;
        QVariant tasa;
    };
    // Builds the header INSERT from a map of column names to values, so a test names just the
    // columns it cares about. `tipo` completes the table names Gral and Det, and `a` chooses the
    // year database; a Fecha given in `cabecera` is not checked against that year.
    void doc(const char* tipo, int numero, const std::vector<Linea>& lineas, const QVariantMap& cabecera = {},
             int a = 2026)
    {
        QVariantMap c = cabecera;
        // insert replaces, so the number argument wins over a Numero in the map, whereas Serie and
        // Fecha below are filled in only when absent.
        c.insert(QStringLiteral("Numero"), numero);
        if (!c.contains(QStringLiteral("Serie")))
            c.insert(QStringLiteral("Serie"), QStringLiteral("A"));
        if (!c.contains(QStringLiteral("Fecha")))
            c.insert(QStringLiteral("Fecha"), QStringLiteral("%1-06-01 00:00:00").arg(a));
        QStringList nombres, marcas;
        QVariantList valores;
        // Names, placeholders and values grow in the same pass, which keeps each value in line
        // with its column. The names are quoted because they come from the map as they are,
        // accents included.
        for (auto it = c.cbegin(); it != c.cend(); ++it) {
            nombres << QStringLiteral("\"%1\"").arg(it.key());
            marcas << QStringLiteral("?");
            valores << it.value();
        }
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (%2) VALUES (%3)")
                    .arg(QString::fromLatin1(tipo), nombres.join(u','), marcas.join(u',')),
                valores);
        // Lines take the series from the finished header map, since number and series together tie
        // them to their header. The same total goes into both currency columns.
        for (const Linea& l : lineas)
            ejecuta(Basico::Nombre_Base_Ano(a),
                    QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, TotalMon1, TotalMon2, Tasa) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(QString::fromLatin1(tipo)),
                    {numero, c.value(QStringLiteral("Serie")), QString::fromUtf8(l.codigo), QString::fromUtf8(l.concepto),
                     QString::fromUtf8(l.cantidad), QString::fromUtf8(l.total), QString::fromUtf8(l.total), l.tasa});
    }
    // Runs the article calculation, over the whole of 2026 when no start date is set. In that case
    // an end date given alone is overwritten too, so a test with its own range must set both.
    Rentabilidad::Resultado_Articulos articulos(Rentabilidad::Filtros_Articulos f)
    {
        if (!f.Inicio.isValid()) {
            f.Inicio = QDate(2026, 1, 1);
            f.Fin = QDate(2026, 12, 31);
        }
        auto db = base();
        return Rentabilidad::Calcula_Rentabilidad_Articulos(*db, f);
    }
    // Same date rule as articulos: without a valid start, both ends are set to 2026.
    Rentabilidad::Resultado_Grupos grupos(Rentabilidad::Filtros_Grupos f)
    {
        if (!f.Inicio.isValid()) {
            f.Inicio = QDate(2026, 1, 1);
            f.Fin = QDate(2026, 12, 31);
        }
        auto db = base();
        return Rentabilidad::Calcula_Rentabilidad_Grupos(*db, f);
    }
    // Header columns with the default tax rate and the surcharge, to be passed as the `cabecera`
    // of doc.
    static QVariantMap iva(double Iva, double RecEq = 0) { return {{"Iva", Iva}, {"RecEq", RecEq}}; }
};

// Costs come from purchases here. Bolsa: 10 bought for 50 and 4 sold at 12.10, tax included, for
// 40 net; the 6 left are worth 30, so the sale profit is 40 - 50 = -10 and the real one -10 + 30 =
// 20. The last column matches units sold over units bought, cut to a whole percent: 4 of 10 is 40,
// 4 of 3 is 133, 2 of 3 is 66.
TEST_F(RentabilidadTest, PurchasesModeRowsAndRealProfit)
{
    cliente("García López");
    // Real profit is the sales less the cost of what was sold: -10 + 30 = 20.
    auto compra = escritorio_test::escritorio("Compras", "A", {{"A1", 10, 5, 21}, {"C1", 3, 10.0 / 3, 21}, {"D1", 3, 10.0 / 3, 21}},
                                              "Efectivo", true);
    compra.doc.Fecha = QDate(2026, 6, 1);
    // Article rows are keyed by description in this test, so each purchase line needs the same
    // name as its ticket line or the two would land in separate rows.
    for (int i = 0; i < 3; ++i)
        compra.doc.Lineas[size_t(i)][2] = QStringList({"Bolsa", "Clavo", "Dado"})[i];
    escritorio_test::graba(compra);
    const QDate dia(2026, 6, 1);
    caja(dia, {{"A1", "Bolsa", 4, 12.10, 21}, {"C1", "Clavo", 4, 0, 21}, {"D1", "Dado", 2, 0, 21}});
    // A ticket charges no surcharge (the till stores the series' second rate in RecEq): 121 at
    // 21 is 100, 110 at 10 is 100.
    caja(dia, {{"E1", "Eje", 1, 121, 21}});
    // As stored before: a line without a rate takes the header's; a quantity with a decimal comma
    // is one and a half.
    doc("Ticket", 900, {{"G1", "Goma", "1", "121", QVariant()}, {"F1", "Foco", "1,5", "110", 10}, {"G1", "goma", "1", "121", QVariant()}},
        iva(21, 5.2));
    caja(dia, {{"H1", "Hilo", 1, 110, 10}});
    caja(QDate(2025, 12, 31), {{"A1", "Bolsa", 100, 10, 21}});   // out of range
    // Had this invoice counted, Bolsa would show 104 units sold instead of 4.
    auto factura = escritorio_test::escritorio("Fact", "A", {{"A1", 100, 10, 21}}, "Efectivo", true);
    factura.doc.Fecha = dia;
    escritorio_test::graba(factura);                                 // invoices don't count
    // Clavo sells one more than was bought, so its stock is -1 and its stock cost -3.34, while
    // Dado's is 3.33: a third of 10 is cut downwards in both signs. Articles never bought have no
    // stock cost and no percentage. "Goma" and "goma" add up in one row, and Varios leads even
    // when nothing fell into it.
    const auto r = articulos({});
    EXPECT_EQ(textos(r.filas), lineas({
                                   "Varios|0.00|0.00|0.00|0.00|0.00|-|0.00|-|-",
                                   "Bolsa|10.00|4.00|6.00|50.00|40.00|30.00|-10.00|20.00|40.00",
                                   "Clavo|3.00|4.00|-1.00|10.00|0.00|-3.34|-10.00|-13.34|133.00",
                                   "Dado|3.00|2.00|1.00|10.00|0.00|3.33|-10.00|-6.67|66.00",
                                   "Eje|0.00|1.00|-1.00|0.00|100.00|-|100.00|-|-",
                                   "Goma|0.00|2.00|-2.00|0.00|200.00|-|200.00|-|-",
                                   "Foco|0.00|1.50|-1.50|0.00|100.00|-|100.00|-|-",
                                   "Hilo|0.00|1.00|-1.00|0.00|100.00|-|100.00|-|-",
                               }));
    EXPECT_TRUE(r.No_Leidos.isEmpty());
}

// Costs come from the article's own price here. Bolsa joins two codes with one description: 3
// units at 2 plus 1 at 3 make 9, against sales of 10 + 10, which leaves 11. The line without a
// description goes to Varios, and Nada, which is not in the catalogue, costs 0.
TEST_F(RentabilidadTest, CostPricesModeAndGroupings)
{
    articulo("A1", "Bolsa", 2, QStringLiteral("Acme"), QStringLiteral("Prov"));
    articulo("B1", "Bolsa", 3, QString(), QStringLiteral("Prov"));   // brand stored empty
    doc("Compras", 1, {{"A1", "Bolsa", "10", "50", 21}});             // not read in this mode
    doc("Ticket", 1, {{"A1", "Bolsa", "3", "12.10", 21}, {"B1", "Bolsa", "1", "12.10", 21}, {"Z9", "Nada", "1", "1.21", 21},
                      {"", "", "1", "1.21", 21}});
    Rentabilidad::Filtros_Articulos f;
    f.modo = Rentabilidad::Modo::Coste;
    EXPECT_EQ(textos(articulos(f).filas), lineas({
                                              "Varios|0.00|1.00|-1.00|0.00|1.00|-|1.00|-|-",
                                              "Bolsa|0.00|4.00|-4.00|9.00|20.00|-|11.00|-|-",
                                              "Nada|0.00|1.00|-1.00|0.00|1.00|-|1.00|-|-",
                                          }));
    // Lines without a brand to group by go to Varios: B1 has none, Z9 has no article and the last
    // line has no code. Their 10 + 1 + 1 make the 12.00, and B1's cost the 3.00.
    f.Agrupar = QStringLiteral("Marca");
    EXPECT_EQ(textos(articulos(f).filas), lineas({
                                              "Varios|0.00|3.00|-3.00|3.00|12.00|-|9.00|-|-",
                                              "Acme|0.00|3.00|-3.00|6.00|10.00|-|4.00|-|-",
                                          }));
    f.Agrupar = QStringLiteral("Proveedor");
    EXPECT_EQ(articulos(f).filas.at(1).Producto, QStringLiteral("Prov"));

    // With repeatable descriptions the key is code and description, so the two Bolsa articles part
    // and the blank line gets a row of its own named " - " instead of joining Varios.
    repite(true);
    f.Agrupar = QStringLiteral("Sin agrupar");
    EXPECT_EQ(textos(articulos(f).filas, 1),
              lineas({"A1 - Bolsa|0.00|3.00|-3.00|6.00|10.00|-|4.00|-|-", "B1 - Bolsa|0.00|1.00|-1.00|3.00|10.00|-|7.00|-|-",
                           "Z9 - Nada|0.00|1.00|-1.00|0.00|1.00|-|1.00|-|-", " - |0.00|1.00|-1.00|0.00|1.00|-|1.00|-|-"}));
}

// The threshold looks at units. A, with 4 bought and 3 sold, is below 5 and merges; B, with
// exactly 5 bought, and C, with 5 sold, stay. Varios holds A plus the article that already bears
// that name: 4 + 1 bought, 8 + 2 of cost, and 2 + 2 of stock cost.
TEST_F(RentabilidadTest, SmallRowsMergeIntoVariosInEveryColumn)
{
    doc("Compras", 1, {{"A", "A", "4", "8", 21}, {"B", "B", "5", "10", 21}, {"C", "C", "0", "0", 21}, {"V", "Varios", "1", "2", 21}});
    doc("Ticket", 1, {{"A", "A", "3", "12.10", 21}, {"B", "B", "3", "12.10", 21}, {"C", "C", "5", "12.10", 21}}, iva(21));
    Rentabilidad::Filtros_Articulos f;
    f.Umbral = 5;
    EXPECT_EQ(textos(articulos(f).filas), lineas({
                                              "Varios|5.00|3.00|2.00|10.00|10.00|4.00|0.00|4.00|60.00",
                                              "B|5.00|3.00|2.00|10.00|10.00|4.00|0.00|4.00|60.00",
                                              "C|0.00|5.00|-5.00|0.00|10.00|-|10.00|-|-",
                                          }));
    f.Umbral = 1.5;   // what the box's "1,5" reads
    // At 1.5 A stays as well, which gives Varios, A, B and C.
    EXPECT_EQ(articulos(f).filas.size(), 4u);
}

// Each code keeps its place and its own article as more are met than the first table holds;
// codes differing only in case take places of their own (the catalogue finds either), an empty
// code one more.
TEST_F(RentabilidadTest, ArticlesKeepTheirPlaces)
{
    const int cuantos = 150;
    // Each price is its index plus one, so a lookup that returned a neighbour's article would be
    // noticed.
    for (int i = 0; i < cuantos; ++i)
        articulo(QStringLiteral("C%1").arg(i).toUtf8().constData(), "Articulo", i + 1);
    auto db = base();
    Rentabilidad::Articulos_Leidos arts(*db);
    // The second round asks for the same codes once all 150 are held, so places given early must
    // survive the growth of the table.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int i = 0; i < cuantos; ++i) {
            SCOPED_TRACE(i);
            const QString codigo = QStringLiteral("C%1").arg(i);
            EXPECT_EQ(arts.Indice(codigo), i);
            EXPECT_EQ(arts.Precio_Compra(codigo), i + 1);
        }
    EXPECT_EQ(arts.Indice(QStringLiteral("c5")), cuantos);
    EXPECT_EQ(arts.Precio_Compra(QStringLiteral("c5")), 6);
    // A null and an empty QString are the same key and share one place, the next after "c5". No
    // article answers to it, so its price is 0 and not an error.
    EXPECT_EQ(arts.Indice(QString()), cuantos + 1);
    EXPECT_EQ(arts.Indice(QStringLiteral("")), cuantos + 1);
    EXPECT_EQ(arts.Precio_Compra(QString()), 0);
    EXPECT_EQ(arts.Indice(QStringLiteral("C5")), 5);
}

// Figures sort from high to low, names from A to Z without regard to case; by character code
// "Varios" would come before "bolsa". Varios is sorted like any other row. Each call sorts the
// vector left by the one before, so the expected orders depend on this sequence.
TEST_F(RentabilidadTest, ArticleOrders)
{
    std::vector<Fila_Articulo> filas(3);
    filas[0].Producto = QStringLiteral("Varios");
    filas[1].Producto = QStringLiteral("bolsa");
    filas[1].BenefReal = 5;
    filas[2].Producto = QStringLiteral("Abeto");
    filas[2].BenefReal = 7;
    filas[2].UVenta = -1;
    Rentabilidad::Ordena(filas, QStringLiteral("Benef. reales"));
    EXPECT_EQ(filas[0].Producto + filas[1].Producto + filas[2].Producto, QStringLiteral("AbetobolsaVarios"));
    // Only Abeto differs, with -1, so it goes last; bolsa and Varios tie at zero and keep their
    // order.
    Rentabilidad::Ordena(filas, QStringLiteral("Uds. venta"));
    EXPECT_EQ(filas[0].Producto + filas[1].Producto + filas[2].Producto, QStringLiteral("bolsaVariosAbeto"));
    Rentabilidad::Ordena(filas, QStringLiteral("Producto"));
    EXPECT_EQ(filas[0].Producto + filas[1].Producto + filas[2].Producto, QStringLiteral("AbetobolsaVarios"));
    EXPECT_EQ(Rentabilidad::Ordenes_Articulos().at(8), QStringLiteral("Benef. reales"));
}

// Ticket amounts include tax, while invoice and delivery note amounts do not. For net figures a
// ticket of 121 at 21 becomes 100 and the cost stays 50; for gross ones a note of 100 becomes 121,
// a ticket stays at 121, and the cost is raised to 60.5 in both. A rate of 0 changes nothing.
TEST_F(RentabilidadTest, LineConversions)
{
    const struct {
        const char* tipo;
        double importe, coste, tasa;
        bool base;
        double importeEsperado, costeEsperado;
    } casos[] = {
        {"Ticket", 121, 50, 21, true, 100, 50},  {"Fact", 100, 50, 21, true, 100, 50},
        {"Alb", 100, 50, 21, false, 121, 60.5},  {"Ticket", 121, 50, 21, false, 121, 60.5},
        {"Ticket", 121, 50, 0, true, 121, 50},
    };
    for (const auto& c : casos) {
        const auto v = Rentabilidad::Convierte_Linea(QString::fromLatin1(c.tipo), c.importe, c.coste, c.tasa, c.base);
        EXPECT_DOUBLE_EQ(v.Importe, c.importeEsperado) << c.tipo << c.base;
        EXPECT_DOUBLE_EQ(v.Coste, c.costeEsperado) << c.tipo << c.base;
    }
}

// Customer names match without regard to case, so "ana" adds to Ana: 100 + 100 of sales against 3
// units at 25. The default customer and the unknown Nadie go to Varios with 10 each. The
// percentage is the row's share of all sales, cut and not rounded: 50 of 270 is 18.518 and shows
// 18.51.
TEST_F(RentabilidadTest, CustomersGroupsAndDefaultCustomer)
{
    articulo("A", "A", 25);
    ventas("INSERT INTO Clientes (Nombre, Dni, \"Población\", Provincia) VALUES ('Ana', '1X', 'Lugo', 'Lugo'), "
           "('Bea', '2X', 'Vigo', 'Pontevedra'), ('VENTAS CONTADO', '', 'Vigo', 'Pontevedra')");
    doc("Ticket", 1, {{"A", "A", "1", "121", 21}}, {{"Cliente", "Ana"}, {"Provincia", "Lugo"}});
    doc("Fact", 1, {{"A", "A", "2", "100", QVariant()}}, {{"Cliente", "ana"}, {"Iva", 10}, {"Provincia", "Lugo"}});
    doc("Alb", 1, {{"A", "A", "1", "100", 21}}, {{"Cliente", "Bea"}, {"Envio", "Fact1"}});   // passed on
    doc("Alb", 2, {{"A", "A", "1", "50", 21}}, {{"Cliente", "Bea"}, {"Provincia", "Ourense"}});
    doc("Ticket", 2, {{"A", "A", "1", "12.10", 21}}, {{"Cliente", "VENTAS CONTADO"}});
    doc("Ticket", 3, {{"A", "A", "1", "12.10", 21}}, {{"Cliente", "Nadie"}});
    Rentabilidad::Filtros_Grupos f;
    f.Orientacion = QStringLiteral("Clientes");
    f.Base = true;
    f.Cliente_Defecto = QStringLiteral("Ventas contado");
    EXPECT_EQ(textos(grupos(f).filas), lineas({
                                           "Varios||||20.00|50.00|-30.00|7.40",
                                           "Ana|1X|Lugo|Lugo|200.00|75.00|125.00|74.07",
                                           "Bea|2X|Vigo|Pontevedra|50.00|25.00|25.00|18.51",
                                       }));
    // By population the header's province must match the customer's.
    f.Agrupar = QStringLiteral("Población");
    // Gross figures now. Ana's invoice line has no rate and takes the header's 10, so she makes
    // 121 + 110 = 231 with a cost of 30.25 + 55. Bea's note says Ourense while her record says
    // Pontevedra, so its 60.50 joins the two tickets of 12.10 in Varios.
    f.Base = false;
    EXPECT_EQ(textos(grupos(f).filas), lineas({
                                           "Varios||||84.70|90.75|-6.05|26.82",
                                           "Lugo|1X|Lugo|Lugo|231.00|85.25|145.75|73.17",
                                       }));
}

// The rate is 0 throughout, so tax does not affect the amounts. Article A's supplier "Prov" finds
// the record "prov" in spite of the case and keeps the article's spelling; B has no supplier and
// goes to Varios.
TEST_F(RentabilidadTest, SuppliersSellersAndMerge)
{
    articulo("A", "A", 4, QVariant(), QStringLiteral("Prov"));
    articulo("B", "B", 1, QVariant(), QString());
    ventas("INSERT INTO Proveedores (Proveedor, Cif, \"Población\", Provincia) VALUES ('prov', 'B1', 'Lugo', '')");
    doc("Ticket", 1, {{"A", "A", "1", "9.99", 0}, {"B", "B", "1", "1", 0}}, {{"Vendedor", "Eva"}});
    doc("Fact", 1, {{"A", "A", "1", "20", 0}}, {{"Vendedor", ""}});
    Rentabilidad::Filtros_Grupos f;
    f.Orientacion = QStringLiteral("Proveedores");
    EXPECT_EQ(textos(grupos(f).filas),
              lineas({"Varios||||1.00|1.00|0.00|3.22", "Prov|B1|Lugo||29.99|8.00|21.99|96.77"}));
    // The supplier's province is empty, so there is nothing to group by and all the sales end in
    // Varios.
    f.Agrupar = QStringLiteral("Provincia");
    EXPECT_EQ(textos(grupos(f).filas), lineas({"Varios||||30.99|9.00|21.99|100.00"}));

    // A row of 9.99 with cost 4 below 10 moves both amounts; its profit is set after.
    f.Orientacion = QStringLiteral("Dependientes");
    f.Agrupar = QStringLiteral("Sin agrupar");
    EXPECT_EQ(textos(grupos(f).filas),
              lineas({"Varios||||20.00|4.00|16.00|64.53", "Eva||||10.99|5.00|5.99|35.46"}));
    // Eva's 10.99 is below 11, so her amount and cost move to Varios: 20 + 10.99 and 4 + 5.
    f.Umbral = 11;
    EXPECT_EQ(textos(grupos(f).filas), lineas({"Varios||||30.99|9.00|21.99|100.00"}));

    // An orientation that is none of the known ones gives just the zero Varios row; its share is
    // 0.00 although the total it would be divided by is zero.
    f.Orientacion = QStringLiteral("Otros");
    EXPECT_EQ(textos(grupos(f).filas), lineas({"Varios||||0.00|0.00|0.00|0.00"}));
}

// Three equal sellers show 33.33 each; the missing hundredth is not handed to any row.
TEST_F(RentabilidadTest, SharesCutToHundredths)
{
    doc("Fact", 1, {{"", "", "1", "1", 0}}, {{"Vendedor", "A"}});
    doc("Fact", 2, {{"", "", "1", "1", 0}}, {{"Vendedor", "B"}});
    doc("Fact", 3, {{"", "", "1", "1", 0}}, {{"Vendedor", "C"}});
    Rentabilidad::Filtros_Grupos f;
    f.Orientacion = QStringLiteral("Dependientes");
    EXPECT_EQ(textos(grupos(f).filas, 1), lineas({"A||||1.00|0.00|1.00|33.33", "B||||1.00|0.00|1.00|33.33",
                                                           "C||||1.00|0.00|1.00|33.33"}));
    doc("Fact", 4, {{"", "", "1", "-1", 0}, {"", "", "1", "5", 0}}, {{"Vendedor", "D"}, {"Fecha", "2025-06-01 00:00:00"}}, 2025);
    doc("Fact", 5, {{"", "", "1", "-1", 0}}, {{"Vendedor", "E"}, {"Fecha", "2025-06-01 00:00:00"}}, 2025);
    f.Inicio = QDate(2025, 1, 1);
    f.Fin = QDate(2025, 12, 31);
    // The year adds up to 4 - 1 = 3, so shares can pass 100 or be negative: 4 of 3 is 133.33. The
    // cut goes downwards, so -33.333 becomes -33.34 and not -33.33.
    EXPECT_EQ(textos(grupos(f).filas, 1), lineas({"D||||4.00|0.00|4.00|133.33", "E||||-1.00|0.00|-1.00|-33.34"}));
}

namespace {

// Environment variable through which the parent test tells its children which data folder to open.
const char* const kCarpetaRentabilidad = "VENDARO_RENTABILIDAD_CARPETA";

// Both computations of a year as text, for comparing runs.
QString calculaAmbas(platform::Database& db)
{
    // Sets the dates itself because the child process calls it without the fixture, whose helpers
    // would fill them in.
    Rentabilidad::Filtros_Articulos fa;
    fa.Inicio = QDate(2026, 1, 1);
    fa.Fin = QDate(2026, 12, 31);
    Rentabilidad::Filtros_Grupos fg;
    fg.Inicio = fa.Inicio;
    fg.Fin = fa.Fin;
    fg.Orientacion = QStringLiteral("Clientes");
    return QString::fromStdString(textos(Rentabilidad::Calcula_Rentabilidad_Articulos(db, fa).filas) + "\n--\n"
                                  + textos(Rentabilidad::Calcula_Rentabilidad_Grupos(db, fg).filas));
}

} // namespace

// Run by the test below in a process of its own: computes both lists again and again and
// compares each with the one computed alone.
TEST(RentabilidadProcesos, DISABLED_Calcula)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaRentabilidad);
    // Without the folder there is nothing to compute, so running the disabled tests by hand skips
    // this one instead of failing it.
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the profitability process test";
    // The child is a new process without the fixture's set-up, so folder, active currency and
    // ticket setting are given here, before the first database is opened.
    platform::setDataFolder(carpeta);
    Basico::Moneda_Activa = QStringLiteral("1");
    Informes::Fija_Ticket(true);
    const QString esperado = QString::fromUtf8(testing_support::readFile(carpeta + QStringLiteral("/esperado.txt")));
    testing_support::tellReady();
    // Forty rounds, each with a newly opened database, make it likely that the two children
    // compute at the same time. The first difference ends the child's test and shows its round.
    for (int vez = 0; vez < 40; ++vez) {
        auto db = platform::Database::open(carpeta + QStringLiteral("/Ventas.mdb"));
        ASSERT_TRUE(db);
        ASSERT_EQ(calculaAmbas(*db).toStdString(), esperado.toStdString()) << vez;
    }
}

// Two tills computing article and customer profitability at once each get their own rows:
// nothing is kept in a table they share.
TEST_F(RentabilidadTest, DosProcesosCalculanCadaUnoSusFilas)
{
    articulo("A1", "Bolsa", 5);
    ventas("INSERT INTO Clientes (Nombre, Dni, \"Población\", Provincia) VALUES ('Ana', '1X', 'Lugo', 'Lugo')");
    doc("Compras", 1, {{"A1", "Bolsa", "10", "50", 21}});
    for (int i = 1; i <= 30; ++i)
        doc("Ticket", i, {{"A1", "Bolsa", "1", "12.10", 21}, {"C1", "Clavo", "2", "4.84", 21}}, {{"Cliente", "Ana"}});
    QString esperado;
    {
        auto db = base();
        esperado = calculaAmbas(*db);
    }
    // Guards the comparison: two empty results would also be equal, so the expected text must hold
    // the real row of 10 bought and 30 sold.
    ASSERT_TRUE(esperado.contains(QStringLiteral("Bolsa|10.00|30.00")));
    // Must be written before the children start, since each reads it once at its beginning.
    testing_support::writeFile(m_carpeta.file("esperado.txt"), esperado.toUtf8());
    QProcess hijos[2];
    // Both are started before either is waited for; waiting inside this loop would run them one
    // after the other.
    for (QProcess& h : hijos)
        testing_support::startChildTest(h, QStringLiteral("RentabilidadProcesos.DISABLED_Calcula"),
                                        {{kCarpetaRentabilidad, m_carpeta.path()}});
    for (QProcess& h : hijos) {
        ASSERT_TRUE(h.waitForFinished(120000));
        EXPECT_TRUE(testing_support::childPassed(h));
    }
}
