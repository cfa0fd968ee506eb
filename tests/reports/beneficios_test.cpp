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
    // A document of Ana saved by the desk.
    Universal::Documento_Grabar doc(const char* tipo, int numero, const QDate& fecha, double total, double importe,
                                    const char* serie = "A")
    {
        return venta(tipo, numero, fecha, "Ana", total, importe, "Efectivo", true, serie);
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
    doc("Fact", 1, QDate(2025, 12, 15), 60, 49.59);
    doc("Fact", 2, QDate(2025, 12, 14), 1000, 826.45);   // before the range
    // Counted once, through the invoice it was passed into on its day.
    pasa(doc("Ticket", 2, QDate(2026, 1, 15), 40, 33.06), "Factura", QDate(2026, 1, 15), "A");
    // Passed into a delivery note: the note holds the sale now.
    pasa(doc("Ticket", 3, QDate(2026, 1, 15), 20, 16.53), "Albarán", QDate(2026, 1, 15), "A");
    doc("Ticket", 4, QDate(2026, 1, 2), 20, 16.53);
    doc("Fact", 5, QDate(2026, 1, 2), 1000, 826.45, "B");   // another series
    doc("Compras", 7, QDate(2026, 1, 3), 40, 33.06);
    auto r = calcula();
    EXPECT_EQ(filas(r.Ventas), QStringList({"1F|15/12/2025|Ana|60.00", "1A|15/01/2026|Ana|20.00", "1F|15/01/2026|Ana|40.00",
                                            "4T|02/01/2026|Ana|20.00"}));
    EXPECT_EQ(filas(r.Compras), QStringList({"7|03/01/2026|Ana|40.00"}));
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("140.00"));
    EXPECT_EQ(r.Total_Compras, QStringLiteral("40.00"));
    EXPECT_EQ(r.Beneficio, QStringLiteral("100.00"));
    EXPECT_EQ(r.Etiqueta + r.Beneficio, QStringLiteral("Beneficio(140.00 - 40.00):100.00"));
    // The same again: the totals start from zero.
    EXPECT_EQ(calcula().Total_Ventas, QStringLiteral("140.00"));
    r = calcula(true);
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("115.71"));
    EXPECT_EQ(r.Total_Compras, QStringLiteral("33.06"));

    // Without the ticket flag, no ticket and no mark (the delivery note is no ticket).
    Informes::Fija_Ticket(false);
    EXPECT_EQ(filas(calcula().Ventas),
              QStringList({"1|15/12/2025|Ana|60.00", "1|15/01/2026|Ana|20.00", "1|15/01/2026|Ana|40.00"}));
}

// Sales add their shown amounts, purchases their stored ones rounded once. Stored amounts below
// the cent (files written before the saves rounded them) are written here as such.
TEST_F(BeneficiosTest, RoundingOfTheTotals)
{
    for (const char* tipo : {"Fact", "Compras"})
        for (const int n : {1, 2})
            ejecuta(Basico::Nombre_Base_Ano(2026),
                    QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe) "
                                   "VALUES (?, 'A', '2026-01-02 00:00:00', 'Ana', 0.004, 0.008, 0)")
                        .arg(QLatin1String(tipo)),
                    {n});
    const auto r = calcula();
    EXPECT_EQ(r.Ventas.at(0).Importe, QStringLiteral("0.00"));
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("0.00"));
    EXPECT_EQ(r.Compras.at(1).Importe, QStringLiteral("0.00"));
    EXPECT_EQ(r.Total_Compras, QStringLiteral("0.01"));
    EXPECT_EQ(r.Beneficio, QStringLiteral("-0.01"));
}
