/*
 * Checks the report of discounts on whole documents. cabecera writes headers into a yearly file
 * and calcula asks InfDescs for the rows and sums of one document type, one discount kind or all
 * of them, and a range of dates. No lines are written, since the report works from the headers.
 * The stored total is what is left to pay, so the report adds the discount back to show the total
 * before it.
 */
#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/InfDescs.h"

class InfDescsTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2025);
        ano(2026);
    }
    // total is the payable, already without the discount. It goes into TotalMon1 alone; a test
    // that needs the other currency writes its own row.
    void cabecera(int a, const char* tabla, int numero, const char* fecha, double total, const QVariant& descuento,
                  const QVariant& tipo = QVariant())
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO %1 (Numero, Serie, Fecha, TotalMon1, ImpTDescAbs, TDescAbs) "
                               "VALUES (?, '', ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(tabla)),
                {numero, QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00"), total, descuento, tipo});
    }
    InfDescs::Resultado calcula(const QString& tipo, const QString& descuento, const QDate& desde, const QDate& hasta)
    {
        auto db = base();
        return InfDescs::Calcula_Descuentos(*db, tipo, descuento, desde, hasta);
    }
    // Each row reads number, date, total before discount, discount and payable.
    static QStringList filas(const InfDescs::Resultado& r)
    {
        QStringList l;
        for (const auto& f : r.filas)
            l << QStringList {f.Numero, f.Fecha, f.Total, f.Descuento, f.A_Pagar}.join(u'|');
        return l;
    }
};

// A discount of 10.00 on a payable 90.00, and a touch ticket without the discount column.
TEST_F(InfDescsTest, TotalBeforeDiscountDiscountAndPayable)
{
    cabecera(2026, "GralTicket", 1, "2026-03-05", 90.00, 10.00, QStringLiteral("Cliente fiel"));
    cabecera(2026, "GralTicket", 2, "2026-03-06", 12.10, QVariant());
    // An invoice in the same days, to show that the ticket report reads its own table; the invoice
    // report further down finds it.
    cabecera(2026, "GralFact", 3, "2026-03-06", 50, 5);
    const auto r = calcula(QStringLiteral("Ticket"), QString(), QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Ticket 1 gives 90.00 + 10.00 = 100.00 before the discount. The null discount of ticket 2
    // counts as 0.00, so its total and payable are both 12.10.
    EXPECT_EQ(filas(r), QStringList({"1|05/03/2026|100.00|10.00|90.00", "2|06/03/2026|12.10|0.00|12.10"}));
    EXPECT_EQ(r.Total, QStringLiteral("112.10"));
    EXPECT_EQ(r.Descuento, QStringLiteral("10.00"));
    EXPECT_EQ(r.A_Pagar, QStringLiteral("102.10"));
    // One kind: only the documents that carry it.
    EXPECT_EQ(filas(calcula(QStringLiteral("Ticket"), QStringLiteral("Cliente fiel"), QDate(2026, 3, 1),
                            QDate(2026, 3, 31))),
              QStringList({"1|05/03/2026|100.00|10.00|90.00"}));
    EXPECT_EQ(filas(calcula(QStringLiteral("Factura"), QString(), QDate(2026, 3, 1), QDate(2026, 3, 31))),
              QStringList({"3|06/03/2026|55.00|5.00|50.00"}));
}

// With currency 2 active the stored payable of currency 2 goes with the discount, also typed in it.
TEST_F(InfDescsTest, TheActiveCurrencysPayable)
{
    // The two payables are far apart, so taking the wrong one would show at once. With currency 2
    // the total is 100 + 10 = 110.00; the discount is not converted.
    ejecuta(Basico::Nombre_Base_Ano(2026),
            "INSERT INTO GralFact (Numero, Serie, Fecha, TotalMon1, TotalMon2, ImpTDescAbs) "
            "VALUES (4, '', '2026-03-06 00:00:00', 16638.6, 100, 10)");
    Basico::Moneda_Activa = QStringLiteral("2");
    EXPECT_EQ(filas(calcula(QStringLiteral("Factura"), QString(), QDate(2026, 3, 1), QDate(2026, 3, 31))),
              QStringList({"4|06/03/2026|110.00|10.00|100.00"}));
}

// A range over the turn of the year reads both files, the older first, and cuts each by date:
// number 8 falls before 15 December and number 2 after 15 January.
TEST_F(InfDescsTest, RangeOverTwoYearsAndEmptyRanges)
{
    cabecera(2025, "GralAlb", 7, "2025-12-20", 10, 0);
    cabecera(2025, "GralAlb", 8, "2025-12-10", 10, 0);
    cabecera(2026, "GralAlb", 1, "2026-01-10", 20, 0);
    cabecera(2026, "GralAlb", 2, "2026-01-16", 20, 0);
    const auto r = calcula(QStringLiteral("Albarán"), QString(), QDate(2025, 12, 15), QDate(2026, 1, 15));
    EXPECT_EQ(filas(r), QStringList({"7|20/12/2025|10.00|0.00|10.00", "1|10/01/2026|20.00|0.00|20.00"}));
    // End before start, and a type outside the list: no rows and zero sums.
    for (const auto& vacio : {calcula(QStringLiteral("Albarán"), QString(), QDate(2026, 1, 15), QDate(2025, 12, 15)),
                              calcula(QStringLiteral("Pedido"), QString(), QDate(2025, 1, 1), QDate(2026, 12, 31))}) {
        EXPECT_TRUE(vacio.filas.empty());
        // Three texts of "0.00" joined, not a number: the sums are filled in even when there are
        // no rows.
        EXPECT_EQ(vacio.Total + vacio.Descuento + vacio.A_Pagar, QStringLiteral("0.000.000.00"));
    }
}

// The kinds come sorted after one empty entry, the same empty text that calcula takes for all
// kinds; the NULL name adds no second one.
TEST_F(InfDescsTest, DiscountKindsAndTypes)
{
    ventas("DELETE FROM TDescAbs");
    ventas("INSERT INTO TDescAbs (Nombre) VALUES ('Socio'), ('Aniversario'), (NULL)");
    auto db = base();
    EXPECT_EQ(InfDescs::Carga_Tipos_Descuento(*db), QStringList({"", "Aniversario", "Socio"}));
    EXPECT_EQ(InfDescs::Codigo_Tipo(QStringLiteral("Presupuesto")), QStringLiteral("Pres"));
    // The type must match whole: starting with a listed word is not enough, and the code comes
    // back empty.
    EXPECT_EQ(InfDescs::Codigo_Tipo(QStringLiteral("Ticket; DROP")), QString());
}
