/*
 * Checks the statistics of sold articles and labour that EstArts computes from tickets, delivery
 * notes and invoices. A test writes documents with doc and labour with obra into the 2026 file,
 * then calcula runs the statistic over March 2026 and the entries are compared, as text through
 * filas or field by field. The two articles of SetUp give the lines their brand, family, supplier
 * and cost. The order of the result matters, since entries are compared by position. Orders
 * differs from the rest: it sorts vectors built in place and reads no document.
 */
#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/EstArts.h"

class EstArtsTest : public InformesTest {
protected:
    // gtest calls this override instead of the base version, so the base SetUp has to be called by
    // hand, before the articles and the year.
    void SetUp() override
    {
        InformesTest::SetUp();
        ventas("DELETE FROM Arts");
        // The two purchase prices of A differ (2 and 4), so a cost tells which currency was read:
        // three units cost 6.00, from PUCMon1. A has a reference for the lookup by reference and B
        // has none.
        ventas("INSERT INTO Arts (CBarras, Referencia, Concepto, Marca, Familia, Proveedor, PUCMon1, PUCMon2, ImpVenta) VALUES "
               "('A', 'REF-A', 'Alfa', 'Acme', 'Bolsos', 'Prov Uno', 2, 4, '21'), "
               "('B', '', 'Beta', 'Otra', 'Zapatos', 'Prov Dos', 1, 1, '10')");
        ano(2026);
    }
    // A header of `tipo` and its lines (code, quantity, concept, total 1, rate).
    void doc(const char* tipo, int numero, const std::vector<std::tuple<const char*, const char*, const char*, const char*, QVariant>>& lineas,
             const QVariant& incluido = 1, const QVariant& envio = QVariant(), const char* cliente = "Ana",
             const char* vendedor = "Eva", const char* fecha = "2026-03-05 00:00:00")
    {
        const QString t = QString::fromLatin1(tipo);
        // The table suffix goes in with arg because a table name cannot be a bound parameter; the
        // values are bound. A null envio and an empty one both mean that the document was not
        // carried on.
        ejecuta(Basico::Nombre_Base_Ano(2026),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, Vendedor, Iva, Iva_Incluido, Envio) "
                               "VALUES (?, '', ?, ?, ?, 21, ?, ?)")
                    .arg(t),
                {numero, QString::fromLatin1(fecha), QString::fromUtf8(cliente), QString::fromUtf8(vendedor), incluido, envio});
        // The same total goes into both currency columns, so the sale amounts do not depend on the
        // active currency. Quantity and total are stored as text, which lets a test write "0,5"
        // with a comma.
        for (const auto& [codigo, cantidad, concepto, total, tasa] : lineas)
            ejecuta(Basico::Nombre_Base_Ano(2026),
                    QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Cantidad, Concepto, TotalMon1, TotalMon2, Tasa) "
                                   "VALUES (?, '', ?, ?, ?, ?, ?, ?)")
                        .arg(t),
                    {numero, QString::fromUtf8(codigo), QString::fromUtf8(cantidad), QString::fromUtf8(concepto),
                     QString::fromUtf8(total), QString::fromUtf8(total), tasa});
    }
    void obra(const char* tipo, int numero, const char* nombre, double horas, double total)
    {
        ejecuta(Basico::Nombre_Base_Ano(2026),
                QStringLiteral("INSERT INTO Obra%1 (Numero, Serie, Nombre, Horas, Total) VALUES (?, '', ?, ?, ?)")
                    .arg(QString::fromLatin1(tipo)),
                {numero, QString::fromUtf8(nombre), horas, total});
    }
    // The dates are set here for every test and replace whatever the caller put in f. A document
    // meant to be left out by date must fall outside 1 to 31 March 2026.
    EstArts::Resultado calcula(EstArts::Filtros f)
    {
        f.Inicio = QDate(2026, 3, 1);
        f.Fin = QDate(2026, 3, 31);
        auto db = base();
        return EstArts::Calcula_Estadistica(*db, f);
    }
    // Changes just the price type; the other filters keep their defaults, which let every line
    // through.
    EstArts::Resultado calcula(int formula)
    {
        EstArts::Filtros f;
        f.Formula = formula;
        return calcula(f);
    }
    // One text per entry, in result order: code, quantity, concept, brand, sale amount and cost.
    // Amounts have two decimals, so a failed comparison shows the whole entry.
    static QStringList filas(const EstArts::Resultado& r)
    {
        QStringList l;
        for (const auto& a : r.Articulos)
            l << QStringList({a.Codigo, EstArts::Texto_Cantidad(a.Cantidad), a.Concepto, a.Marca,
                              QString::number(a.Importe1, 'f', 2), QString::number(a.Coste, 'f', 2)})
                     .join(u'|');
        return l;
    }
};

// Sales by price type: a ticket holds its tax, an invoice line as its header says; the cost with
// or without the article's tax.
TEST_F(EstArtsTest, PriceTypes)
{
    // Ticket lines contain the tax (incluido defaults to 1): 12.10 is 10.00 plus 21 %. The invoice
    // below is written with 0, so its 10.00 is the base and becomes 12.10 with tax.
    doc("Ticket", 1, {{"A", "3", "Alfa", "12.10", 21}});
    doc("Fact", 1, {{"B", "1", "Beta", "10.00", 21}}, 0);
    struct Caso {
        int formula;
        const char *ticket, *factura, *coste;
    };
    // Type 0 takes sale and cost with tax, 1 both without, 2 only the sale with tax and 3 only the
    // cost with tax. Type -1 leaves each line as stored: 12.10 on the ticket, 10.00 on the
    // invoice. The cost is 3 x 2 = 6.00, or 7.26 with 21 %.
    const Caso casos[] = {{0, "12.10", "12.10", "7.26"}, {1, "10.00", "10.00", "6.00"}, {2, "12.10", "12.10", "6.00"},
                          {3, "10.00", "10.00", "7.26"}, {-1, "12.10", "10.00", "6.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        const auto r = calcula(c.formula);
        // An ASSERT, because the next lines index both entries and would read past the end of a
        // shorter vector.
        ASSERT_EQ(r.Articulos.size(), 2u);
        EXPECT_EQ(QString::number(r.Articulos[0].Importe1, 'f', 2), QString::fromLatin1(c.ticket));
        EXPECT_EQ(QString::number(r.Articulos[1].Importe1, 'f', 2), QString::fromLatin1(c.factura));
        EXPECT_EQ(QString::number(r.Articulos[0].Coste, 'f', 2), QString::fromLatin1(c.coste));
    }
    EXPECT_EQ(EstArts::Titulo_Venta(2), QStringLiteral("PVP venta"));
    EXPECT_EQ(EstArts::Titulo_Coste(2), QStringLiteral("Base compra"));
    EXPECT_EQ(EstArts::Titulo_Venta(-1), QStringLiteral("Base venta"));
    EXPECT_EQ(EstArts::Titulo_Coste(-1), QStringLiteral("PVP compra"));
}

// What counts: invoices, and tickets and delivery notes not carried on; one entry per code and
// concept; a line by reference takes its article for every line; quantities "0" and "0,5".
TEST_F(EstArtsTest, EntriesOfTheLines)
{
    doc("Alb", 1, {{"A", "5", "Alfa", "50", 21}}, 0, QStringLiteral("Fact1"));   // in the invoice
    doc("Alb", 2, {{"A", "1", "Alfa", "10", 21}}, 0, QStringLiteral(""));
    doc("Fact", 1, {{"A", "5", "Alfa", "50", 21}, {"A", "1", "Alfa rojo", "10", 21}}, 0);
    // The first line has quantity 0 and the second 0.5, yet both amounts count: 3 + 1 = 4.00, with
    // a cost of 0.5 x 2 = 1.00. The line without a code has no article, so its brand is empty and
    // its cost 0.00.
    doc("Ticket", 3, {{"REF-A", "0", "Por ref", "3", 21}, {"REF-A", "0,5", "Por ref", "1", 21}, {"", "2", "Portes", "4", 21}});
    doc("Ticket", 4, {{"A", "1", "Alfa", "10", 21}}, 1, QVariant(), "Ana", "Eva", "2026-04-01 00:00:00");   // after the range
    const auto r = calcula(-1);
    // A with "Alfa" adds delivery note 2 and the invoice: 1 + 5 = 6 units, 60.00, cost 12.00.
    // Counting delivery note 1 as well would give 11. "Alfa rojo" has the same code but its own
    // entry, and REF-A keeps the code written on the line.
    EXPECT_EQ(filas(r), QStringList({"REF-A|0.5|Por ref|Acme|4.00|1.00", "|2|Portes||4.00|0.00", "A|6|Alfa|Acme|60.00|12.00",
                                     "A|1|Alfa rojo|Acme|10.00|2.00"}));
}

// The concept, brand, family and supplier filters (parts, any letter case) and the whole customer
// and seller; a line without article passes no filter; labour counts whatever the line filters.
TEST_F(EstArtsTest, Filters)
{
    doc("Ticket", 1, {{"A", "1", "Alfa grande", "1", 21}, {"B", "1", "Beta", "1", 21}, {"", "1", "Alfa suelto", "1", 21}});
    doc("Ticket", 2, {{"B", "2", "Beta", "1", 21}}, 1, QVariant(), "Bea", "Luis");
    obra("Ticket", 1, "Montaje", 1, 30);
    struct Caso {
        const char *concepto, *marca, *familia, *proveedor, *cliente, *vendedor;
        QStringList codigos;
    };
    // "GRANDE" is in the line's concept but not in the article's, so the filter reads the line.
    // "alfa" with "otra" finds nothing because both must hold for the same line. "Be" finds
    // nothing because a customer has to match whole.
    const Caso casos[] = {
        {"", "", "", "", "", "", {"A", "B", ""}},
        {"GRANDE", "", "", "", "", "", {"A"}},
        {"", "cm", "", "", "", "", {"A"}},
        {"", "", "zap", "", "", "", {"B"}},
        {"", "", "", "dos", "", "", {"B"}},
        {"alfa", "otra", "", "", "", "", {}},
        {"", "", "", "", "Bea", "", {"B"}},
        {"", "", "", "", "", "Eva", {"A", "B", ""}},
        {"", "", "", "", "Be", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.concepto) + "|" + c.marca + "|" + c.familia + "|" + c.proveedor + "|" + c.cliente + "|"
                     + c.vendedor);
        EstArts::Filtros f;
        f.Concepto = QString::fromUtf8(c.concepto);
        f.Marca = QString::fromUtf8(c.marca);
        f.Familia = QString::fromUtf8(c.familia);
        f.Proveedor = QString::fromUtf8(c.proveedor);
        f.Cliente = QString::fromUtf8(c.cliente);
        f.Vendedor = QString::fromUtf8(c.vendedor);
        const auto r = calcula(f);
        QStringList codigos;
        for (const auto& a : r.Articulos)
            codigos << a.Codigo;
        EXPECT_EQ(codigos, c.codigos);
        // The labour hangs from ticket 1, of Ana and Eva. It disappears when another customer is
        // asked for, and stays for the seller Eva and for all the line filters.
        EXPECT_EQ(r.Obras.size(), f.Cliente.isEmpty() ? 1u : 0u);
    }
}

// Labour per concept: a first line without hours counts its amount.
TEST_F(EstArtsTest, LabourAndTotals)
{
    // Sale and return cancel out, leaving 0 units and 0.00, so the whole total of 55.00 is labour:
    // 30 + 20 + 5.
    doc("Fact", 1, {{"A", "1", "Alfa", "10", 21}, {"A", "-1", "Alfa", "-10", 21}}, 0);
    obra("Fact", 1, "Montaje", 0, 30);
    obra("Fact", 1, "Montaje", 1.5, 20);
    obra("Fact", 1, "Pintura", 1, 5);
    const auto r = calcula(1);
    ASSERT_EQ(r.Obras.size(), 2u);
    EXPECT_EQ(r.Obras[0].Concepto, QStringLiteral("Montaje"));
    EXPECT_EQ(r.Obras[0].Horas, 1.5);
    EXPECT_EQ(r.Obras[0].Importe, 50);
    const auto t = EstArts::Calcula_Totales(r);
    EXPECT_EQ(t.Unidades, QStringLiteral("0"));
    EXPECT_EQ(t.Total, QStringLiteral("55.00"));
    // With zero units there is no average, and the text is empty instead of a division by zero.
    // The purchase total, zero here, is empty too.
    EXPECT_EQ(t.Media, QString());
    EXPECT_EQ(t.TotCompra, QString());
    EXPECT_EQ(t.Horas, QStringLiteral("2.5"));
    EXPECT_EQ(t.Mano_Obra, QStringLiteral("55.00"));
}

// The functions return positions in the vector and leave the vector as it was, so both orders can
// be asked of the same data.
TEST_F(EstArtsTest, Orders)
{
    std::vector<EstArts::Articulo_Vendido> a(4);
    const char* conceptos[] = {"Zapato", "abrazadera", "Abono", "Zapato"};
    const double cantidades[] = {5, 1, 10, 5};
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i].Concepto = QString::fromLatin1(conceptos[i]);
        a[i].Cantidad = cantidades[i];
    }
    // Largest quantity first: 10, 5, 5, 1. Of the two equal entries the later one, 3, comes before
    // 0.
    EXPECT_EQ(EstArts::Ordena_Articulos_Cantidad(a), std::vector<int>({2, 3, 0, 1}));
    // Capitals sort before small letters, so "abrazadera" comes after "Zapato"; equal concepts
    // again put the later position first.
    EXPECT_EQ(EstArts::Ordena_Articulos_Concepto(a), std::vector<int>({2, 3, 0, 1}));
    std::vector<EstArts::Obra_Vendida> o {{1, QStringLiteral("b"), 0}, {3, QStringLiteral("a"), 0}};
    EXPECT_EQ(EstArts::Ordena_Mano_Obra_Horas(o), std::vector<int>({1, 0}));
    EXPECT_EQ(EstArts::Ordena_Mano_Obra_Concepto(o), std::vector<int>({1, 0}));
}
