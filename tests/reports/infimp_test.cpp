/*
 * Checks the tax report: sales and purchases as grids of text with base, tax and surcharge, in
 * total and per rate. documento stores a header with its lines in a yearly file, and calcula runs
 * InfImp over a range of dates, March 2026 by default. With several rates the amounts come from
 * the lines, split by rate. With one rate they come from the header, and the sums go to separate
 * totals instead of a row. Tests that need one rate or another currency must set them before
 * calling calcula.
 */
#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "foundation/globales.h"
#include "reports/InfImp.h"

namespace {

// A document of the report: its header and its lines (amount text, rate).
struct DocImp {
    const char* tipo;   // Fact, Ticket, Compras
    int numero;
    const char* fecha;  // yyyy-mm-dd
    const char* cliente;
    int ivaIncluido;
    // recEq works as a switch: when it is not zero, each line takes the surcharge that goes with
    // its own rate. Invoice 2 has 5.2 here, yet its 4 % line is charged 0.5 %.
    double iva, recEq;
    // The amounts are text as stored in the file, with a point or a comma as decimal sign.
    std::vector<std::pair<const char*, double>> lineas;
    QVariant descuento = QVariant();   // ImpTDescAbs
    QVariant envio = QVariant();
    double total = 0;                  // TotalMon1 and TotalMon2 of a ticket
};

// A row's cells from column 5: base, VAT, surcharge, then three per rate.
QStringList desde5(const QStringList& fila)
{
    return fila.mid(5);
}

// The pointer leads into the vector passed in, so the result must outlive it; a temporary will not
// do beyond the same statement. It is null when no row has that number.
const QStringList* filaDe(const std::vector<QStringList>& filas, const QString& numero)
{
    for (const auto& f : filas)
        if (f.value(1) == numero)
            return &f;
    return nullptr;
}

} // namespace

// Every test starts with the year 2026 and one tax row for the empty series, at 21 % and without
// surcharge.
class InfImpTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2026);
        // The existing row of the empty series goes first, so that the one inserted next is the
        // only one the report can find.
        ventas("DELETE FROM Impuestos WHERE Serie = ''");
        ventas("INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2, Retencion, Tipo1C, Tipo2C) "
               "VALUES ('', 'IVA', 21, 'R.E.', 0, 0, 21, 0)");
    }
    void documento(const DocImp& d, int a = 2026)
    {
        const QString t = QString::fromLatin1(d.tipo);
        // Importe is always stored as 0. Tests of the one-rate report, which reads it for
        // invoices, write it themselves.
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, DNI, Importe, Iva, RecEq, Iva_Incluido, "
                               "ImpTDescAbs, Envio, TotalMon1, TotalMon2) VALUES (?, '', ?, ?, 'B1', 0, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(t),
                {d.numero, QString::fromLatin1(d.fecha) + QStringLiteral(" 00:00:00"), QString::fromUtf8(d.cliente), d.iva,
                 d.recEq, d.ivaIncluido, d.descuento, d.envio, d.total, d.total});
        // Both currency columns get the same text, so the split by rate gives the same figures in
        // either currency.
        for (const auto& [importe, tasa] : d.lineas)
            ejecuta(Basico::Nombre_Base_Ano(a),
                    QStringLiteral("INSERT INTO Det%1 (Numero, Serie, TotalMon1, TotalMon2, Tasa) VALUES (?, '', ?, ?, ?)")
                        .arg(t),
                    {d.numero, QString::fromLatin1(importe), QString::fromLatin1(importe), tasa});
    }
    // The dates are typed as day/month/year, unlike those of documento, which are year-month-day.
    InfImp::Resultado calcula(const QString& desde = QStringLiteral("01/03/2026"),
                              const QString& hasta = QStringLiteral("31/03/2026"), const QString& cliente = QString())
    {
        InfImp::Filtros f;
        f.Cliente = cliente;
        f.Inicio = Informes::Lee_Fecha(desde);
        f.Fin = Informes::Lee_Fecha(hasta);
        auto db = base();
        return InfImp::Calcula_Informe(*db, f);
    }
};

TEST_F(InfImpTest, PerRateColumnsOfTheRateList)
{
    const auto r = calcula();
    // Eight fixed columns, 0 to 7, and three for each of the three rates: 8 + 3 x 3 = 17. The
    // rates' columns start at 8, from the highest rate to the lowest.
    ASSERT_EQ(r.columnas.Ventas.size(), 17);
    EXPECT_EQ(r.columnas.Ventas.mid(8),
              QStringList({"Base (21%)", "IVA(21%)", "R.Eq.(5.2%)", "Base (10%)", "IVA(10%)", "R.Eq.(1.4%)", "Base (4%)",
                           "IVA(4%)", "R.Eq.(0.5%)"}));
    EXPECT_EQ(r.columnas.Ventas.mid(1, 7),
              QStringList({"Número", "Fecha", "Cliente", "C.I.F./N.I.F.", "Base", "IVA", "R.Eq."}));
    EXPECT_EQ(r.columnas.Compras.value(3), QStringLiteral("Proveedor"));
    ASSERT_EQ(r.columnas.Anchos.size(), 17u);
    EXPECT_EQ(InfImp::Ancho_Columna_Parte(12000), 3450);
}

// The tax columns are headed by the tax's name; with no name loaded (a new shop: no tax row, no
// defaults file) they read "IVA", never a bare "(21%)".
TEST_F(InfImpTest, TaxColumnsAlwaysCarryAName)
{
    // The names are shared by the whole program, so the old one is saved and put back at the end.
    // The loop uses EXPECT and not ASSERT, which would leave the test before restoring it.
    const QString guardado = Basico::Nombres_Impuestos[1];
    for (const auto& [nombre, esperado] : {std::pair {"", "IVA"}, std::pair {"IGIC", "IGIC"}}) {
        Basico::Nombres_Impuestos[1] = QString::fromLatin1(nombre);
        auto db = base();
        const auto c = InfImp::Columnas_Grids(*db);
        // Column 6 is the tax over all rates and column 9 the tax of the first rate.
        EXPECT_EQ(c.Ventas.value(6), QString::fromLatin1(esperado));
        EXPECT_EQ(c.Ventas.value(9), QString::fromLatin1(esperado) + QStringLiteral("(21%)"));
    }
    Basico::Nombres_Impuestos[1] = guardado;
}

// Every row is what the totals of the issued document give, rate by rate (the worked documents
// of the totals), and each year ends with its "TOTALES" row summing the rows above.
TEST_F(InfImpTest, RowsEqualTheDocumentTotals)
{
    const struct {
        DocImp doc;
        const char* numero;
        QStringList esperado;   // from column 5: totals, then 21 %, 10 %, 4 %
    } casos[] = {
        {{"Fact", 1, "2026-03-02", "Ana", 0, 21, 0, {{"37.20", 21}, {"8.70", 10}}}, "1F",
         {"45.90", "8.68", "0.00", "37.20", "7.81", "0.00", "8.70", "0.87", "0.00", "0.00", "0.00", "0.00"}},
        {{"Fact", 2, "2026-03-02", "Ana", 0, 21, 5.2, {{"80", 21}, {"15,50", 4}}}, "2F",
         {"95.50", "17.42", "4.24", "80.00", "16.80", "4.16", "0.00", "0.00", "0.00", "15.50", "0.62", "0.08"}},
        {{"Fact", 3, "2026-03-03", "Bea", 1, 21, 5.2, {{"121.00", 21}}}, "3F",
         {"95.88", "20.13", "4.99", "95.88", "20.13", "4.99", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        {{"Fact", 4, "2026-03-04", "Bea", 0, 21, 0, {{"200", 21}, {"30", 10}}, 10.0}, "4F",
         {"221.64", "43.36", "0.00", "192.73", "40.47", "0.00", "28.91", "2.89", "0.00", "0.00", "0.00", "0.00"}},
        // A rate outside the list counts under the default rate's columns, at its own rate.
        {{"Fact", 6, "2026-03-05", "Ana", 0, 12, 0, {{"100", 12}}}, "6F",
         {"100.00", "12.00", "0.00", "100.00", "12.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        {{"Ticket", 5, "2026-03-05", "", 1, 21, 0, {{"2.35", 10}, {"7.90", 21}}, QVariant(), QVariant(), 10.25}, "5T",
         {"8.67", "1.58", "0.00", "6.53", "1.37", "0.00", "2.14", "0.21", "0.00", "0.00", "0.00", "0.00"}},
    };
    for (const auto& c : casos)
        documento(c.doc);
    const auto r = calcula();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        // Sales numbers end in a letter for the table they come from, F for invoices and T for
        // tickets, since both share the grid and may repeat a number.
        const QStringList* fila = filaDe(r.Ventas, QString::fromLatin1(c.numero));
        ASSERT_TRUE(fila);
        EXPECT_EQ(desde5(*fila), c.esperado);
    }
    // Documents, an empty row, the year's totals, the closing empty row.
    ASSERT_EQ(r.Ventas.size(), std::size(casos) + 3);
    const QStringList& totales = r.Ventas[std::size(casos) + 1];
    EXPECT_EQ(totales.value(3), QStringLiteral("TOTALES"));
    EXPECT_TRUE(r.Ventas[std::size(casos)].join(QString()).isEmpty());
    EXPECT_TRUE(r.Ventas.back().join(QString()).isEmpty());
    // The sum is made from the texts of the rows, already rounded, so the year's total is what a
    // reader gets by adding the column: 567.59 for the base.
    for (int col = 5; col < 17; ++col) {
        double suma = 0;
        for (std::size_t i = 0; i < std::size(casos); ++i)
            suma += r.Ventas[i].value(col).toDouble();
        EXPECT_EQ(totales.value(col), QString::number(suma, 'f', 2)) << col;
    }
}

// Lines stored interleaved, in a year file without the index on the lines: each document
// still gets its own lines, in the order stored.
TEST_F(InfImpTest, LinesStoredInAnyOrder)
{
    const QString a = Basico::Nombre_Base_Ano(2026);
    // Without the index the lines may come in the order they were stored, so the report has to
    // group them by document itself.
    ejecuta(a, "DROP INDEX IF EXISTS IX_DetFact_Numero_Serie");
    // The headers go in without lines, and 2 before 1, so that neither table is in order of
    // number.
    documento({"Fact", 2, "2026-03-02", "Ana", 0, 21, 5.2, {}});
    documento({"Fact", 1, "2026-03-02", "Ana", 0, 21, 0, {}});
    const struct {
        int numero;
        const char* importe;
        double tasa;
    } lineas[] = {{2, "80", 21}, {1, "37.20", 21}, {2, "15,50", 4}, {1, "8.70", 10}};
    for (const auto& l : lineas)
        ejecuta(a, "INSERT INTO DetFact (Numero, Serie, TotalMon1, TotalMon2, Tasa) VALUES (?, '', ?, ?, ?)",
                {l.numero, QString::fromLatin1(l.importe), QString::fromLatin1(l.importe), l.tasa});
    const auto r = calcula();
    const QStringList* uno = filaDe(r.Ventas, QStringLiteral("1F"));
    const QStringList* dos = filaDe(r.Ventas, QStringLiteral("2F"));
    ASSERT_TRUE(uno && dos);
    // The same two documents as 1F and 2F of the previous test, with the same figures; a line
    // given to the wrong document would change both rows.
    EXPECT_EQ(desde5(*uno), QStringList({"45.90", "8.68", "0.00", "37.20", "7.81", "0.00", "8.70", "0.87", "0.00", "0.00",
                                         "0.00", "0.00"}));
    EXPECT_EQ(desde5(*dos), QStringList({"95.50", "17.42", "4.24", "80.00", "16.80", "4.16", "0.00", "0.00", "0.00",
                                         "15.50", "0.62", "0.08"}));
}

// A ticket carried on to an invoice is left out, because its amount is already in the invoice. One
// carried on to a delivery note stays, as delivery notes are not in this report.
TEST_F(InfImpTest, InvoicedTicketsLeftOutAndPurchasesInTheirGrid)
{
    documento({"Ticket", 7, "2026-03-02", "", 1, 21, 0, {{"12.10", 21}}, QVariant(), QStringLiteral("Fact57"), 12.10});
    documento({"Ticket", 8, "2026-03-02", "", 1, 21, 0, {{"12.10", 21}}, QVariant(), QStringLiteral("Alb3"), 12.10});
    documento({"Compras", 9, "2026-03-02", "Proveedor S.L.", 0, 21, 0, {{"100", 21}}});
    const auto r = calcula();
    EXPECT_FALSE(filaDe(r.Ventas, QStringLiteral("7T")));
    ASSERT_TRUE(filaDe(r.Ventas, QStringLiteral("8T")));
    // Purchases are listed by their bare number, without a letter, in a grid of their own.
    const QStringList* compra = filaDe(r.Compras, QStringLiteral("9"));
    ASSERT_TRUE(compra);
    EXPECT_EQ(compra->value(3), QStringLiteral("Proveedor S.L."));
    EXPECT_EQ(desde5(*compra).mid(0, 6), QStringList({"100.00", "21.00", "0.00", "100.00", "21.00", "0.00"}));
}

// With one rate the rows come from the header and the totals go to the labels.
TEST_F(InfImpTest, OneRateFromTheHeader)
{
    tasas({21});
    Basico::Moneda_Activa = QStringLiteral("2");
    // The ticket has no lines and its Importe is 0, so the row can come just from the header's
    // total: 121.00 / 1.21 = 100.00.
    documento({"Ticket", 12, "2026-03-02", "", 1, 21, 0, {}, QVariant(), QVariant(), 121.00});
    // Written directly because documento stores Importe as 0. RecEq is null here and 0 on the
    // ticket; both leave the surcharge cell empty.
    ejecuta(QStringLiteral("2026.mdb"),
            QStringLiteral("INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Importe, Iva, RecEq) "
                           "VALUES (57, '', '2026-03-03 00:00:00', 'Ana', 16638.6, 21, NULL)"));
    auto r = calcula();
    ASSERT_EQ(r.columnas.Ventas.size(), 8);
    const QStringList* ticket = filaDe(r.Ventas, QStringLiteral("12T"));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(desde5(*ticket), QStringList({"100.00", "21.00", ""}));
    const QStringList* factura = filaDe(r.Ventas, QStringLiteral("57F"));
    ASSERT_TRUE(factura);
    EXPECT_EQ(desde5(*factura), QStringList({"16638.60", "3494.11", ""}));
    // The sums of both rows: 100.00 + 16638.60 and 21.00 + 3494.11. The surcharge total reads
    // "0.00" although the cells are empty.
    EXPECT_EQ(r.Totales_Ventas, (std::array<QString, 3> {"16738.60", "3515.11", "0.00"}));
    Basico::Moneda_Activa = QStringLiteral("1");
    r = calcula();
    // The same stored Importe reads 16638.60 with currency 2 and 100.00 with currency 1, so it is
    // converted to the active currency on reading.
    EXPECT_EQ(desde5(*filaDe(r.Ventas, QStringLiteral("57F"))).value(0), QStringLiteral("100.00"));
}

// Each computation starts at zero: a range without yearly files shows no row and zero totals.
TEST_F(InfImpTest, RangeWithoutFilesStartsAtZero)
{
    tasas({21});
    Basico::Moneda_Activa = QStringLiteral("2");
    documento({"Fact", 1, "2026-03-02", "Ana", 0, 21, 0, {{"100", 21}}});
    ejecuta(QStringLiteral("2026.mdb"), QStringLiteral("UPDATE GralFact SET Importe = 100"));
    // The first calculation has to leave a total other than zero; otherwise the zeros expected
    // from the second would prove nothing.
    EXPECT_EQ(calcula().Totales_Ventas[0], QStringLiteral("100.00"));
    const auto r = calcula(QStringLiteral("01/01/2020"), QStringLiteral("31/12/2021"));
    // The grid keeps one row even when there is no year to show.
    EXPECT_EQ(r.Ventas.size(), 1u);
    EXPECT_EQ(r.Totales_Ventas, (std::array<QString, 3> {"0.00", "0.00", "0.00"}));
}

// Each year has its own block: documents, an empty row and its totals. The closing empty row comes
// once, after the last year.
TEST_F(InfImpTest, CustomerWithApostropheAndTwoYears)
{
    ano(2025);
    documento({"Fact", 1, "2025-12-20", "O'Brien", 0, 21, 0, {{"10", 21}}}, 2025);
    documento({"Fact", 2, "2026-01-10", "O'Brien", 0, 21, 0, {{"20", 21}}});
    documento({"Fact", 3, "2026-01-10", "Otro", 0, 21, 0, {{"30", 21}}});
    const auto r = calcula(QStringLiteral("15/12/2025"), QStringLiteral("15/01/2026"), QStringLiteral("O'Brien"));
    QStringList columna3;
    for (const auto& f : r.Ventas)
        columna3 << f.value(1) + u'|' + f.value(3) + u'|' + f.value(5);
    // Invoice 3, of another customer, is missing from the rows and from the totals: 2026 adds up
    // to 20.00 and not 50.00.
    EXPECT_EQ(columna3, QStringList({"1F|O'Brien|10.00", "||", "|TOTALES|10.00", "2F|O'Brien|20.00", "||",
                                     "|TOTALES|20.00", "||"}));
}

// A yearly file that is not a database does not stop the report: its year is handed back in
// No_Leidos, while the good file of 2026 is not named.
TEST_F(InfImpTest, UnreadableYearIsNamed)
{
    testing_support::writeFile(m_carpeta.file("2025.mdb"), "roto");
    const auto r = calcula(QStringLiteral("01/12/2025"), QStringLiteral("31/03/2026"));
    EXPECT_EQ(r.No_Leidos, QList<int>({2025}));
}

// Calls the split by rate directly, without the report around it, so the test must attach the
// yearly file as "ano" and fill in by hand the header data that the report would have read.
TEST_F(InfImpTest, BreakdownOfOneDocument)
{
    documento({"Fact", 3, "2026-03-03", "Bea", 1, 21, 5.2, {{"121.00", 21}}});
    auto db = base();
    ASSERT_TRUE(db->attach(m_carpeta.file("2026.mdb"), QStringLiteral("ano")));
    InfImp::Cabecera c;
    c.Tipo = QStringLiteral("Fact");
    c.Numero = 3;
    // These values have to agree with the document stored above: tax included and surcharge on
    // decide the division by 1.262.
    c.Iva_Incluido = true;
    c.Recargo = true;
    c.Tasa_Documento = 21;
    const auto d = InfImp::Desglosa_Documento(*db, c, QString());
    // One entry for each rate of the list, used or not, with 21 % at position 0.
    ASSERT_EQ(d.Base.size(), 3u);
    // The amounts come back already rounded to cents: 121 / 1.262 is 95.8796, which would fail
    // this comparison.
    EXPECT_DOUBLE_EQ(d.Base[0], 95.88);
    EXPECT_DOUBLE_EQ(d.Iva[0], 20.13);
    EXPECT_DOUBLE_EQ(d.Recargo[0], 4.99);
    EXPECT_DOUBLE_EQ(d.Total_Base, 95.88);
}
