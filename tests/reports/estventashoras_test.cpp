#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/EstVentasHoras.h"

class EstVentasHorasTest : public InformesTest {
protected:
    void ticket(int a, int numero, const char* fecha, const char* hora, double importe, const char* vendedor = "Luis")
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO GralTicket (Numero, Serie, Fecha, Hora, Importe, Vendedor) VALUES (?, '', ?, ?, ?, ?)"),
                {numero, QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00"), QString::fromLatin1(hora), importe,
                 QString::fromUtf8(vendedor)});
    }
    EstVentasHoras::Resultado calcula(const QString& vendedor, const QDate& desde, const QDate& hasta)
    {
        auto db = base();
        return EstVentasHoras::Calcula_Estadistica(*db, vendedor, desde, hasta);
    }
    static QStringList filas(const EstVentasHoras::Resultado& r)
    {
        QStringList l;
        for (const auto& f : r.filas)
            l << f.Franja + u'|' + f.Ventas + u'|' + f.Importe;
        return l;
    }
};

TEST_F(EstVentasHorasTest, AveragesPerDayWithTickets)
{
    ano(2026);
    ticket(2026, 1, "2026-03-05", "09:10", 10);
    ticket(2026, 2, "2026-03-05", "09:40", 15);
    ticket(2026, 3, "2026-03-06", "10:00", 8);
    ticket(2026, 4, "2026-03-06", "9:30", 100);   // no leading zero: in no band
    const auto r = calcula(QString(), QDate(2026, 3, 5), QDate(2026, 3, 6));
    EXPECT_EQ(r.Dias, 2);
    // Band 10: 1 ticket over 2 days rounds to 0 and is not listed.
    EXPECT_EQ(filas(r), QStringList({"09:00-09:59|1.00|12.50"}));
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("1.00"));
    EXPECT_EQ(r.Total_Importes, QStringLiteral("12.50"));
}

// Over the turn of a year the counts, the sums and the days of both files add before dividing.
TEST_F(EstVentasHorasTest, TwoYearsAddBeforeDividing)
{
    ano(2025);
    ano(2026);
    ticket(2025, 1, "2025-12-31", "09:59", 10);
    ticket(2025, 2, "2025-12-31", "09:00", 10);
    ticket(2026, 1, "2026-01-01", "09:30", 40);
    ticket(2026, 2, "2026-01-01", "23:59", 6, "O'Neill");
    auto r = calcula(QString(), QDate(2025, 12, 31), QDate(2026, 1, 1));
    EXPECT_EQ(r.Dias, 2);
    // 3 tickets over 2 days: 1.5 rounds to 2, the even neighbour; 1 over 2 is 0.5, to 0.
    EXPECT_EQ(filas(r), QStringList({"09:00-09:59|2.00|30.00"}));
    // One seller, an apostrophe in the name.
    r = calcula(QStringLiteral("O'Neill"), QDate(2025, 12, 31), QDate(2026, 1, 1));
    EXPECT_EQ(r.Dias, 1);
    EXPECT_EQ(filas(r), QStringList({"23:00-23:59|1.00|6.00"}));
    // Nothing in range: no band and zero totals.
    r = calcula(QString(), QDate(2026, 2, 1), QDate(2026, 1, 1));
    EXPECT_TRUE(r.filas.empty());
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("0.00"));
}

TEST_F(EstVentasHorasTest, BandsAndHalvesToEven)
{
    ano(2026);
    EXPECT_EQ(EstVentasHoras::Franjas().front(), QStringLiteral("00:00-00:59"));
    EXPECT_EQ(EstVentasHoras::Franjas().back(), QStringLiteral("23:00-23:59"));
    // Five tickets in one band over two days: 2.5 gives 2.
    for (int i = 1; i <= 5; ++i)
        ticket(2026, i, i <= 3 ? "2026-03-05" : "2026-03-06", "12:00", 1);
    EXPECT_EQ(filas(calcula(QString(), QDate(2026, 3, 5), QDate(2026, 3, 6))), QStringList({"12:00-12:59|2.00|2.50"}));
}
