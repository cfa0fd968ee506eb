#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/BenCoste.h"

class BenCosteTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ventas("DELETE FROM Arts");
        ventas("INSERT INTO Arts (CBarras, Concepto, PUCMon1, PUCMon2, ImpVenta, Rebu) VALUES "
               "('A', 'Alfa', 50, 100, '21', '0'), ('R', 'Usado', 50, 100, '10', '1'), ('N', 'Sin precio', NULL, NULL, '21', '0')");
        ano(2025);
        ano(2026);
    }
    // A document of `tipo` with its header amounts and its lines (code, quantity, rate).
    void doc(int a, const char* tipo, int numero, const char* fecha, double total, double importe,
             const std::vector<std::tuple<const char*, const char*, QVariant>>& lineas, const QVariant& envio = QVariant(),
             const char* serie = "")
    {
        const QString t = QString::fromLatin1(tipo);
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, Iva, Envio) "
                               "VALUES (?, ?, ?, 'Ana', ?, ?, ?, 21, ?)")
                    .arg(t),
                {numero, QString::fromLatin1(serie), QString::fromLatin1(fecha), total, total * 2, importe, envio});
        for (const auto& [codigo, cantidad, tasa] : lineas)
            ejecuta(Basico::Nombre_Base_Ano(a),
                    QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Cantidad, Tasa) VALUES (?, ?, ?, ?, ?)").arg(t),
                    {numero, QString::fromLatin1(serie), QString::fromLatin1(codigo), QString::fromLatin1(cantidad), tasa});
    }
    BenCoste::Resultado calcula(int formula, QDate inicio = QDate(2025, 12, 15), QDate fin = QDate(2026, 1, 15))
    {
        auto db = base();
        return BenCoste::Calcula_Beneficios_Coste(*db, {inicio, fin, formula});
    }
    static QStringList filas(const BenCoste::Resultado& r)
    {
        QStringList l;
        for (const auto& f : r.filas)
            l << QStringList({f.Numero, f.Fecha, f.Cliente, f.Venta, f.Coste, f.Beneficio, f.Porc}).join(u'|');
        return l;
    }
    static QStringList totales(const BenCoste::Resultado& r) { return {r.Base, r.Coste, r.Beneficio, r.Margen}; }
};

// Tickets of the first year, its invoices, then the second year's; a ticket passed on into an
// invoice is left out; each document costs only its own lines (same number, another series).
TEST_F(BenCosteTest, DocumentsOfTheRangeAndTheirCosts)
{
    doc(2025, "Fact", 1, "2025-12-15 00:00:00", 100, 100, {{"A", "2.5", 21}});
    doc(2025, "Ticket", 7, "2025-12-20 00:00:00", 60.5, 50, {{"A", "1", 21}}, QStringLiteral("Alb3"));
    doc(2025, "Ticket", 7, "2025-12-20 00:00:00", 10, 10, {{"A", "3", 21}}, QVariant(), "B");
    doc(2025, "Ticket", 8, "2025-12-20 00:00:00", 99, 99, {{"A", "9", 21}}, QStringLiteral("Fact1"));
    doc(2025, "Ticket", 9, "2025-12-14 23:59:00", 99, 99, {{"A", "9", 21}});   // before the range
    doc(2026, "Fact", 2, "2026-01-15 18:00:00", 40, 30, {{"N", "1", 21}, {"", "1", 21}});
    const auto r = calcula(1);
    EXPECT_EQ(filas(r), QStringList({"7-T|20/12/2025|Ana|50.00|50.00|0.00|0.00", "7-T|20/12/2025|Ana|10.00|150.00|-140.00|93.33",
                                     "1-F|15/12/2025|Ana|100.00|125.00|-25.00|20.00", "2-F|15/01/2026|Ana|30.00|0.00|30.00|"}));
    EXPECT_EQ(totales(r), QStringList({"190.00", "325.00", "-135.00", "-71.05"}));
    EXPECT_EQ(r.Sin_Coste, 0);

    // Without the ticket flag the numbers go plain; a start after the end lists nothing.
    Informes::Fija_Ticket(false);
    EXPECT_EQ(calcula(1).filas.back().Numero, QStringLiteral("2"));
    const auto vacio = calcula(1, QDate(2026, 1, 1), QDate(2025, 1, 1));
    EXPECT_TRUE(vacio.filas.empty());
    EXPECT_EQ(totales(vacio), QStringList({"0.00", "0.00", "0.00", "0.00"}));
}

// The four formulas: totals or bases of the active currency, lines with or without their tax
// (the header's rate when the line has none); no formula computes as base against base.
TEST_F(BenCosteTest, Formulas)
{
    doc(2026, "Fact", 1, "2026-01-02 00:00:00", 121, 100, {{"A", "1", 21}, {"A", "1", QVariant()}});
    struct Caso {
        int formula;
        const char *venta, *coste;
    };
    const Caso casos[] = {{0, "121.00", "121.00"}, {1, "100.00", "100.00"}, {2, "121.00", "100.00"},
                          {3, "100.00", "121.00"}, {-1, "100.00", "100.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        const auto r = calcula(c.formula);
        ASSERT_EQ(r.filas.size(), 1u);
        EXPECT_EQ(r.filas[0].Venta, QString::fromLatin1(c.venta));
        EXPECT_EQ(r.filas[0].Coste, QString::fromLatin1(c.coste));
    }
    Basico::Moneda_Activa = QStringLiteral("2");
    const auto r = calcula(0);
    EXPECT_EQ(r.filas[0].Venta, QStringLiteral("242.00"));
    EXPECT_EQ(r.filas[0].Coste, QStringLiteral("242.00"));
}

// A second-hand article costs its price with the line's tax when the shop works under that
// scheme, whatever the formula; not otherwise.
TEST_F(BenCosteTest, SecondHandGoods)
{
    doc(2026, "Fact", 1, "2026-01-02 00:00:00", 0, 0, {{"R", "1", 10}});
    doc(2026, "Fact", 2, "2026-01-02 00:00:00", 0, 0, {{"A", "1", 10}});
    EXPECT_EQ(calcula(1).filas[0].Coste, QStringLiteral("50.00"));
    testing_support::writeFile(m_carpeta.file("REBU.ini"), "1\r\n");
    const auto r = calcula(1);
    EXPECT_EQ(r.filas[0].Coste, QStringLiteral("55.00"));
    EXPECT_EQ(r.filas[1].Coste, QStringLiteral("50.00"));
    EXPECT_EQ(calcula(2).filas[0].Coste, QStringLiteral("55.00"));
}

// An article met at several rates, in several documents, costs each line at its own rate: its
// price rounded once, then with that rate's tax rounded (a decimal comma in the quantity read).
TEST_F(BenCosteTest, AnArticleAtSeveralRates)
{
    ventas("INSERT INTO Arts (CBarras, Concepto, PUCMon1, PUCMon2, ImpVenta, Rebu) VALUES ('D', 'Decimales', 1.235, 2.47, '21', '0')");
    doc(2026, "Fact", 1, "2026-01-02 00:00:00", 0, 0, {{"D", "3", 21}, {"R", "1,5", 10}, {"A", "1", 10}});
    doc(2026, "Fact", 2, "2026-01-02 00:00:00", 0, 0, {{"D", "2", 10}, {"D", "1", QVariant()}, {"R", "1", 21}});
    struct Caso {
        int formula;
        bool rebu;
        const char *coste1, *coste2;
    };
    const Caso casos[] = {{1, false, "128.72", "53.72"}, {1, true, "136.22", "64.22"}, {0, false, "142.00", "64.72"},
                          {0, true, "142.00", "64.72"},  {3, true, "142.00", "64.72"}, {2, true, "136.22", "64.22"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.formula << " " << c.rebu);
        testing_support::writeFile(m_carpeta.file("REBU.ini"), c.rebu ? "1\r\n" : "0\r\n");
        const auto r = calcula(c.formula);
        ASSERT_EQ(r.filas.size(), 2u);
        EXPECT_EQ(r.filas[0].Coste, QString::fromLatin1(c.coste1));
        EXPECT_EQ(r.filas[1].Coste, QString::fromLatin1(c.coste2));
    }
}

// The margin of the totals is on the sale total and never positive for a negative one.
TEST_F(BenCosteTest, MarginOfTheTotals)
{
    struct Caso {
        double venta;
        const char* cantidad;
        const char* margen;
    };
    // Cost 50 a unit of A.
    const Caso casos[] = {{100, "2.4", "-20.00"}, {-100, "-1.6", "-20.00"}, {100, "1.6", "20.00"}, {0, "1", "0.00"}};
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.venta);
        enAno(2026, "DELETE FROM GralFact");
        enAno(2026, "DELETE FROM DetFact");
        doc(2026, "Fact", ++numero, "2026-01-02 00:00:00", 0, c.venta, {{"A", c.cantidad, 21}});
        EXPECT_EQ(calcula(1).Margen, QString::fromLatin1(c.margen));
    }
}

// Lines that cannot be read leave the document's cost empty and the document out of the totals.
TEST_F(BenCosteTest, DocumentWithoutReadableLines)
{
    doc(2026, "Ticket", 1, "2026-01-02 00:00:00", 10, 10, {{"A", "1", 21}});
    doc(2026, "Fact", 2, "2026-01-02 00:00:00", 30, 30, {{"A", "1", 21}});
    enAno(2026, "DROP TABLE DetFact");
    const auto r = calcula(1);
    EXPECT_EQ(filas(r), QStringList({"1-T|02/01/2026|Ana|10.00|50.00|-40.00|80.00", "2-F|02/01/2026|Ana|30.00|||"}));
    EXPECT_EQ(totales(r), QStringList({"10.00", "50.00", "-40.00", "-400.00"}));
    EXPECT_EQ(r.Sin_Coste, 1);
}

TEST_F(BenCosteTest, FormulaKeptInItsFile)
{
    EXPECT_EQ(BenCoste::Lee_Formula(), std::optional<int>(0));
    struct Caso {
        const char* contenido;
        std::optional<int> formula;
    };
    const Caso casos[] = {{" 2 \r\n", 2}, {"-1\r\n", -1}, {"9\r\n", std::nullopt}, {"x\r\n", 0}, {"", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contenido);
        testing_support::writeFile(m_carpeta.file("frmBenCoste.ini"), c.contenido);
        EXPECT_EQ(BenCoste::Lee_Formula(), c.formula);
    }
    ASSERT_TRUE(BenCoste::Graba_Formula(3));
    EXPECT_EQ(BenCoste::Lee_Formula(), std::optional<int>(3));
}
