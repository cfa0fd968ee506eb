/*
 * Checks the price history of a concept: which lines HistVentas lists when it looks for changes of
 * amount across the yearly files. Tests write headers with cabecera and lines with linea,
 * separately, so that a line can exist without its header. busca then runs the search over a range
 * of years and returns one text per row. The clock is fixed at 1 June 2024, because today's date
 * shows up in rows without a header and in the default years.
 */
#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "platform/clock.h"
#include "reports/HistVentas.h"

// The files of 2023 and 2024 exist for every test; the default first year of 2023 depends on that.
class HistVentasTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
        ano(2023);
        ano(2024);
    }
    // The clock is shared by the whole program, so it has to be put back or later tests would run
    // in June 2024.
    void TearDown() override
    {
        platform::Clock::reset();
        InformesTest::TearDown();
    }
    void cabecera(int a, const char* tipo, int numero, const char* fecha, const char* cliente, const char* serie = "")
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente) VALUES (?, ?, ?, ?)").arg(QLatin1String(tipo)),
                {numero, QString::fromUtf8(serie), QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00"),
                 QString::fromUtf8(cliente)});
    }
    // The amount is bound as given, so a test can store a null or an exact text. TotalMon2 holds
    // '7' in every line, a value no test expects, so reading the wrong currency column would show.
    void linea(int a, const char* tipo, int numero, const QVariant& importe, const char* concepto = "Bolsa",
               const char* serie = "")
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Det%1 (Numero, Serie, Concepto, TotalMon1, TotalMon2) VALUES (?, ?, ?, ?, '7')")
                    .arg(QLatin1String(tipo)),
                {numero, QString::fromUtf8(serie), QString::fromUtf8(concepto), importe});
    }
    // Each row reads date, number, party and amount, in the order found.
    QStringList busca(const char* tipo, int desde, int hasta, const char* concepto = "Bolsa")
    {
        auto db = base();
        QStringList l;
        for (const auto& f : HistVentas::Busca_Historial(*db, QString::fromUtf8(concepto), QLatin1String(tipo), desde, hasta).filas)
            l << QStringList {f.Fecha, f.Numero, f.Cliente, f.PVP}.join(u'|');
        return l;
    }
};

// From the last line back, each change of the amount text ("10" is not "10.00"); year by year.
TEST_F(HistVentasTest, ChangesOfTheAmount)
{
    const char* importes[] = {"10.00", "10.00", "12.00", "10.00", "10"};
    for (int n = 1; n <= 5; ++n) {
        // The pointers come from temporaries that live until the end of this whole call, so they
        // must not be kept for later.
        cabecera(2024, "Ticket", n, QStringLiteral("2024-01-0%1").arg(n).toLatin1().constData(),
                 QStringLiteral("Cliente %1").arg(n).toUtf8().constData());
        linea(2024, "Ticket", n, QString::fromLatin1(importes[n - 1]));
    }
    // A line of another concept between the ones searched: its 99 must neither be listed nor count
    // as a change.
    linea(2024, "Ticket", 4, "99", "Otra cosa");
    cabecera(2023, "Ticket", 1, "2023-05-05", "Antiguo");
    linea(2023, "Ticket", 1, "8.00");
    // Years go upwards, but each year is read from its last line back. Tickets 5, 4, 3 and 2 each
    // differ from the one read before; ticket 1 repeats the 10.00 of ticket 2 and is left out.
    EXPECT_EQ(busca("Ticket", 2023, 2024), QStringList({"05/05/2023|1|Antiguo|8.00", "05/01/2024|5|Cliente 5|10",
                                                        "04/01/2024|4|Cliente 4|10.00", "03/01/2024|3|Cliente 3|12.00",
                                                        "02/01/2024|2|Cliente 2|10.00"}));
    // A first year after the last one gives an empty list.
    EXPECT_EQ(busca("Ticket", 2024, 2023), QStringList());
    EXPECT_EQ(busca("Ticket", 2024, 2024, "Nada"), QStringList());
}

// A line without an amount is listed only as the year's last; the date and party are those of
// the line's own series; a header not found gives today and no party; an apostrophe is found.
TEST_F(HistVentasTest, NullAmountsSeriesAndMissingHeader)
{
    cabecera(2024, "Fact", 1, "2024-02-01", "Serie A", "A");
    cabecera(2024, "Fact", 1, "2024-02-02", "Serie B", "B");
    linea(2024, "Fact", 1, "5", "Bolsa", "A");
    linea(2024, "Fact", 2, QVariant());
    linea(2024, "Fact", 1, "6", "Bolsa", "B");
    linea(2024, "Fact", 3, QVariant());
    EXPECT_EQ(busca("Fact", 2024, 2024), QStringList({"01/06/2024|3||", "02/02/2024|1|Serie B|6", "01/02/2024|1|Serie A|5"}));
    linea(2024, "Alb", 9, "1.50", "Bar d'Oro");
    EXPECT_EQ(busca("Alb", 2024, 2024, "Bar d'Oro"), QStringList({"01/06/2024|9||1.50"}));
}

// The table read for each entry of the document list and direction; the years of the dates typed.
TEST_F(HistVentasTest, DocumentTypeAndYears)
{
    struct Caso {
        const char* entrada;
        const char* ventas;
        const char* compras;
    } casos[] = {{"Ticket", "Ticket", "ACompra"}, {"Factura", "Fact", "Compras"}, {"Albarán", "Alb", "ACompra"}, {"Pedido", "", ""}};
    // In purchases, ticket and delivery note share one table. An entry outside the list gives an
    // empty type.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(HistVentas::Tipo_Documento(QString::fromUtf8(c.entrada), false), QLatin1String(c.ventas));
        EXPECT_EQ(HistVentas::Tipo_Documento(QString::fromUtf8(c.entrada), true), QLatin1String(c.compras));
    }
    linea(2024, "ACompra", 1, "3.00");
    EXPECT_EQ(busca("ACompra", 2024, 2024), QStringList({"01/06/2024|1||3.00"}));

    // A valid date gives its year even if that year has no file, as with 2022 and 2025 here.
    EXPECT_EQ(HistVentas::Ano_Inicial(QStringLiteral("15/06/2022")), 2022);
    EXPECT_EQ(HistVentas::Ano_Final(QStringLiteral("10/02/2025")), 2025);
    EXPECT_EQ(HistVentas::Ano_Inicial(QString()), 2023);   // the run of yearly files ending this year
    // 31 February is no date, so the text counts as empty; taking just its year would have given
    // 2024.
    EXPECT_EQ(HistVentas::Ano_Inicial(QStringLiteral("31/02/2024")), 2023);
    EXPECT_EQ(HistVentas::Ano_Final(QStringLiteral("nada")), 2024);
}
