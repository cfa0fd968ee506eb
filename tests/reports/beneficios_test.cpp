#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/Beneficios.h"

class BeneficiosTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2025);
        ano(2026);
    }
    void doc(int a, const char* tipo, int numero, const char* fecha, double total, double importe,
             const QVariant& envio = QVariant(), const char* serie = "A")
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, Envio) "
                               "VALUES (?, ?, ?, 'Ana', ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(tipo)),
                {numero, QString::fromLatin1(serie), QString::fromLatin1(fecha), total, total * 2, importe, envio});
    }
    Beneficios::Resultado calcula(bool bases = false, const char* serie = "A")
    {
        auto db = base();
        return Beneficios::Calcula_Beneficios(*db, {QDate(2025, 12, 15), QDate(2026, 1, 15), QString::fromLatin1(serie), bases});
    }
    static QStringList filas(const std::vector<Beneficios::Fila>& v)
    {
        QStringList l;
        for (const auto& f : v)
            l << f.Numero + u'|' + f.Fecha + u'|' + f.Parte + u'|' + f.Importe;
        return l;
    }
};

TEST_F(BeneficiosTest, SalesAndPurchasesOfTheRangeAndSeries)
{
    doc(2025, "Fact", 1, "2025-12-15 00:00:00", 60, 50);
    doc(2025, "Fact", 2, "2025-12-14 23:00:00", 1000, 1000);   // before the range
    doc(2026, "Ticket", 2, "2026-01-15 10:00:00", 40, 30, QStringLiteral("Fact1"));   // through its invoice
    doc(2026, "Ticket", 3, "2026-01-15 10:00:00", 20, 15, QStringLiteral("Alb3"));
    doc(2026, "Ticket", 4, "2026-01-02 00:00:00", 20, 15);
    doc(2026, "Fact", 5, "2026-01-02 00:00:00", 1000, 1000, QVariant(), "B");   // another series
    doc(2026, "Compras", 7, "2026-01-03 00:00:00", 40, 30);
    auto r = calcula();
    EXPECT_EQ(filas(r.Ventas), QStringList({"1F|15/12/2025|Ana|60.00", "3T|15/01/2026|Ana|20.00", "4T|02/01/2026|Ana|20.00"}));
    EXPECT_EQ(filas(r.Compras), QStringList({"7|03/01/2026|Ana|40.00"}));
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("100.00"));
    EXPECT_EQ(r.Total_Compras, QStringLiteral("40.00"));
    EXPECT_EQ(r.Beneficio, QStringLiteral("60.00"));
    EXPECT_EQ(r.Etiqueta + r.Beneficio, QStringLiteral("Beneficio(100.00 - 40.00):60.00"));
    // The same again: the totals start from zero.
    EXPECT_EQ(calcula().Total_Ventas, QStringLiteral("100.00"));
    r = calcula(true);
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("80.00"));
    EXPECT_EQ(r.Total_Compras, QStringLiteral("30.00"));

    // Without the ticket flag, no ticket and no mark.
    Informes::Fija_Ticket(false);
    EXPECT_EQ(filas(calcula().Ventas), QStringList({"1|15/12/2025|Ana|60.00"}));
}

// Sales add their shown amounts, purchases their stored ones rounded once.
TEST_F(BeneficiosTest, RoundingOfTheTotals)
{
    doc(2026, "Fact", 1, "2026-01-02 00:00:00", 0.004, 0);
    doc(2026, "Fact", 2, "2026-01-02 00:00:00", 0.004, 0);
    doc(2026, "Compras", 1, "2026-01-02 00:00:00", 0.004, 0);
    doc(2026, "Compras", 2, "2026-01-02 00:00:00", 0.004, 0);
    const auto r = calcula();
    EXPECT_EQ(r.Ventas.at(0).Importe, QStringLiteral("0.00"));
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("0.00"));
    EXPECT_EQ(r.Compras.at(1).Importe, QStringLiteral("0.00"));
    EXPECT_EQ(r.Total_Compras, QStringLiteral("0.01"));
    EXPECT_EQ(r.Beneficio, QStringLiteral("-0.01"));
}
