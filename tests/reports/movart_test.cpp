#include <gtest/gtest.h>

#include "cash/escritorio_fixture.h"
#include "informes_fixture.h"
#include "reports/MovArt.h"

// Documents of 2023 and 2024 holding lines of "Bolsa" and of other articles.
class MovArtTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2023);
        ano(2024);
    }
    void cabecera(int a, const char* tipo, int numero, const char* fecha, const char* cliente = "Ana",
                  const char* serie = "", double iva = 21, const QVariant& envio = QVariant())
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, Iva, Envio) VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(QLatin1String(tipo)),
                {numero, QString::fromUtf8(serie), QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00"),
                 QString::fromUtf8(cliente), iva, envio});
    }
    void linea(int a, const char* tipo, int numero, const char* total, const char* cantidad = "1",
               const QVariant& tasa = QVariant(), const char* concepto = "Bolsa", const char* serie = "")
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Det%1 (Numero, Serie, Concepto, Cantidad, TotalMon1, TotalMon2, Tasa) "
                               "VALUES (?, ?, ?, ?, ?, '0', ?)")
                    .arg(QLatin1String(tipo)),
                {numero, QString::fromUtf8(serie), QString::fromUtf8(concepto), QString::fromLatin1(cantidad),
                 QString::fromLatin1(total), tasa});
    }
    MovArt::Resultado calcula(const QDate& inicio, const QDate& fin, const QString& concepto = QStringLiteral("Bolsa"))
    {
        auto db = base();
        return MovArt::Calcula_Movimientos(*db, concepto, inicio, fin);
    }
    // Each row as "document number date party units base VAT amount".
    static QStringList filas(const std::vector<MovArt::Movimiento>& l)
    {
        QStringList r;
        for (const auto& m : l)
            r << QStringList {m.Documento, QString::number(m.Numero), Informes::Texto_Fecha(m.Fecha), m.Cliente,
                              m.Cantidad, m.Base, m.Iva, m.Importe}
                     .join(u' ');
        return r;
    }
    static QString totales(const MovArt::Totales& t)
    {
        return QStringList {t.Cantidad, t.Base, t.Iva, t.Importe}.join(u'|');
    }
};

// A line's base, VAT and amount: at its own rate, the header's when it has none; a ticket's total
// holds its tax; each amount rounded to the price decimals; units read with a decimal comma.
TEST_F(MovArtTest, AmountsOfALine)
{
    cabecera(2024, "Fact", 1, "2024-03-01", "Bar Sol");
    linea(2024, "Fact", 1, "30.00", "3");
    cabecera(2024, "Fact", 2, "2024-03-02", "Bar Sol", "", 21);
    linea(2024, "Fact", 2, "10,01", "1", 10);
    linea(2024, "Fact", 2, "10.01", "0,5");
    cabecera(2024, "Ticket", 3, "2024-03-03", "Contado");
    linea(2024, "Ticket", 3, "36.30", "1", 21);
    cabecera(2024, "Compras", 4, "2024-03-04", "Mayorista", "", 4);
    linea(2024, "Compras", 4, "100", "12");
    const auto r = calcula(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(filas(r.Salidas), QStringList({"Factura 1 01/03/2024 Bar Sol 3 30.00 6.30 36.30",
                                              "Factura 2 02/03/2024 Bar Sol 1 10.01 1.00 11.01",
                                              "Factura 2 02/03/2024 Bar Sol 0.5 10.01 2.10 12.11",
                                              "Ticket 3 03/03/2024 Contado 1 30.00 6.30 36.30"}));
    EXPECT_EQ(totales(r.Total_Salidas), QStringLiteral("5.5|80.02|15.70|95.72"));
    EXPECT_EQ(filas(r.Entradas), QStringList({"Factura 4 04/03/2024 Mayorista 12 100.00 4.00 104.00"}));
    EXPECT_EQ(totales(r.Total_Entradas), QStringLiteral("12|100.00|4.00|104.00"));
    EXPECT_TRUE(r.No_Leidos.isEmpty());
}

// A purchase is net whatever mark an earlier version stored with it: its line of 31.00 gives
// 31.00 and 6.51 (not 25.62 and 5.38); a sale with the mark holds its tax.
TEST_F(MovArtTest, CompraGuardadaConIvaIncluido)
{
    cabecera(2024, "Compras", 4, "2024-03-04", "Mayorista");
    linea(2024, "Compras", 4, "31.00", "1", 21);
    cabecera(2024, "Fact", 5, "2024-03-05", "Bar Sol");
    linea(2024, "Fact", 5, "37.51", "1", 21);
    for (const char* tipo : {"Compras", "Fact"})
        ejecuta(Basico::Nombre_Base_Ano(2024), QStringLiteral("UPDATE Gral%1 SET Iva_Incluido = 1").arg(QLatin1String(tipo)));
    const auto r = calcula(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(filas(r.Entradas), QStringList({"Factura 4 04/03/2024 Mayorista 1 31.00 6.51 37.51"}));
    EXPECT_EQ(filas(r.Salidas), QStringList({"Factura 5 05/03/2024 Bar Sol 1 31.00 6.51 37.51"}));
}

// Saved by the desk with VAT included: the line's amount holds its tax (and the surcharge the
// invoice charged), as a ticket's does.
TEST_F(MovArtTest, InvoicesWithVatIncluded)
{
    ano(2025);
    cliente("García López");
    struct Caso {
        bool recargo;
        double precio;
    };
    for (const Caso& c : {Caso {false, 18.15}, Caso {true, 12.62}}) {
        auto d = escritorio_test::escritorio("Fact", "", {{"B1", 2, c.precio, 21}}, "Efectivo", true, true, c.recargo);
        d.doc.Lineas[0][2] = QStringLiteral("Bolsa");
        escritorio_test::graba(d);
    }
    const auto r = calcula(QDate(2025, 5, 1), QDate(2025, 5, 31));
    EXPECT_EQ(filas(r.Salidas), QStringList({"Factura 1 15/05/2025 García López 2 30.00 6.30 36.30",
                                              "Factura 2 15/05/2025 García López 2 20.00 4.20 25.24"}));
}

// A document made from others is left out and its sources count: an invoice from delivery
// notes (this year or the year before, its link with or without the series), a purchase invoice
// from purchase delivery notes, a repair order from quotes, an invoice from a till ticket (it holds
// the ticket's stock); a ticket made from a ticket (its return) counts.
TEST_F(MovArtTest, DocumentsMadeFromOthers)
{
    cliente("Ana");
    // Saved at the desk or the till and passed on by the converter.
    const auto nota = [](const QDate& fecha, double precio) {
        auto d = escritorio_test::escritorio("Alb", "", {{"B1", 1, precio, 21}}, "Efectivo", true);
        d.doc.Fecha = fecha;
        d.doc.Cliente = QStringLiteral("Ana");
        d.doc.Lineas[0][2] = QStringLiteral("Bolsa");
        escritorio_test::graba(d);
        return d;
    };
    pasa(nota(QDate(2023, 12, 20), 20), "Factura", QDate(2024, 1, 10));
    const auto a3 = nota(QDate(2024, 2, 1), 30);
    pasa(a3, "Factura", QDate(2024, 2, 2), "B");
    const qint32 t8 = caja(QDate(2024, 2, 3), {{"B1", "Bolsa", 1, 12.10, 21}}, "Efectivo", "Ana");
    EXPECT_NE(pasa(escritorio_test::enEditor("Ticket", t8, QString(), 2024).d, "Factura", QDate(2024, 2, 4)), 0);
    // Written by hand: a link without the series, as stored before; a ticket from a ticket, a
    // repair order from a quote, a purchase invoice from a purchase delivery note.
    cabecera(2024, "Alb", 101, "2024-03-10", "Ana", "", 21, "Fact105");
    linea(2024, "Alb", 101, "10");
    cabecera(2024, "Fact", 105, "2024-04-02");
    linea(2024, "Fact", 105, "10");
    cabecera(2024, "Ticket", 110, "2024-02-05", "Ana", "", 21, "Ticket111");
    linea(2024, "Ticket", 110, "1.21");
    cabecera(2024, "Ticket", 111, "2024-02-06");
    linea(2024, "Ticket", 111, "1.21");
    cabecera(2024, "Pres", 112, "2024-02-07", "Ana", "", 21, "Reps113");
    linea(2024, "Pres", 112, "99");
    cabecera(2024, "Reps", 113, "2024-02-08");
    linea(2024, "Reps", 113, "40");
    cabecera(2024, "ACompra", 114, "2024-02-09", "Mayorista", "", 21, "Compras115");
    linea(2024, "ACompra", 114, "50");
    cabecera(2024, "Compras", 115, "2024-02-10", "Mayorista");
    linea(2024, "Compras", 115, "50");
    const auto r = calcula(QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(filas(r.Salidas), QStringList({QStringLiteral("Albarán %1 01/02/2024 Ana 1 30.00 6.30 36.30").arg(a3.doc.Numero),
                                              QStringLiteral("Ticket %1 03/02/2024 Ana 1 10.00 2.10 12.10").arg(t8),
                                              "Ticket 110 05/02/2024 Ana 1 1.00 0.21 1.21",
                                              "Ticket 111 06/02/2024 Ana 1 1.00 0.21 1.21",
                                              "Albarán 101 10/03/2024 Ana 1 10.00 2.10 12.10"}));
    EXPECT_EQ(filas(r.Entradas), QStringList({"Albarán 114 09/02/2024 Mayorista 1 50.00 10.50 60.50"}));
}

// A delivery note passed on into an invoice two years later is not found: the invoice counts.
TEST_F(MovArtTest, SourceTwoYearsBackNotFound)
{
    ano(2022);
    cabecera(2022, "Alb", 1, "2022-12-20", "Ana", "", 21, "Fact1");
    linea(2022, "Alb", 1, "10");
    cabecera(2024, "Fact", 1, "2024-01-10");
    linea(2024, "Fact", 1, "10");
    EXPECT_EQ(filas(calcula(QDate(2022, 1, 1), QDate(2024, 12, 31)).Salidas),
              QStringList({"Albarán 1 20/12/2022 Ana 1 10.00 2.10 12.10", "Factura 1 10/01/2024 Ana 1 10.00 2.10 12.10"}));
}

// The concept alone or after one space; a concept with an apostrophe is found.
TEST_F(MovArtTest, ConceptMatching)
{
    cabecera(2024, "Alb", 1, "2024-05-01");
    for (const char* concepto : {"Bolsa", " Bolsa", "  Bolsa", "Bolsa grande", "Caja"})
        linea(2024, "Alb", 1, "1", "1", QVariant(), concepto);
    linea(2024, "Alb", 1, "2", "1", QVariant(), "Bar d'Oro");
    EXPECT_EQ(calcula(QDate(2024, 5, 1), QDate(2024, 5, 1)).Salidas.size(), 2u);
    EXPECT_EQ(filas(calcula(QDate(2024, 5, 1), QDate(2024, 5, 1), QStringLiteral("Bar d'Oro")).Salidas),
              QStringList({"Albarán 1 01/05/2024 Ana 1 2.00 0.42 2.42"}));
}

// Oldest first across months and years; a document is its number within its series; both ends
// of the range count; quotes, orders and transfers never; a line without its header is skipped.
TEST_F(MovArtTest, RangeOrderAndSeries)
{
    cabecera(2024, "Alb", 1, "2024-02-03", "Tres");
    linea(2024, "Alb", 1, "1");
    cabecera(2024, "Alb", 2, "2024-01-15", "Dos", "", 10);
    cabecera(2024, "Alb", 2, "2024-02-28", "Otra serie", "B", 4);
    linea(2024, "Alb", 2, "1");
    linea(2024, "Alb", 2, "1", "1", QVariant(), "Bolsa", "B");
    cabecera(2023, "Alb", 3, "2023-12-28", "Uno");
    linea(2023, "Alb", 3, "1");
    cabecera(2023, "Alb", 4, "2023-12-27", "Fuera");
    linea(2023, "Alb", 4, "1");
    linea(2024, "Alb", 99, "1");
    for (const char* tipo : {"Pres", "Ped", "TraspasoSal", "TraspasoEnt"}) {
        cabecera(2024, tipo, 5, "2024-01-20");
        linea(2024, tipo, 5, "1");
    }
    const auto r = calcula(QDate(2023, 12, 28), QDate(2024, 2, 28));
    EXPECT_EQ(filas(r.Salidas), QStringList({"Albarán 3 28/12/2023 Uno 1 1.00 0.21 1.21",
                                              "Albarán 2 15/01/2024 Dos 1 1.00 0.10 1.10",
                                              "Albarán 1 03/02/2024 Tres 1 1.00 0.21 1.21",
                                              "Albarán 2 28/02/2024 Otra serie 1 1.00 0.04 1.04"}));
    EXPECT_TRUE(r.Entradas.empty());
    EXPECT_EQ(totales(r.Total_Entradas), QStringLiteral("|||"));
    EXPECT_TRUE(calcula(QDate(2024, 2, 28), QDate(2023, 12, 28)).Salidas.empty());
    // A year without its file is skipped.
    EXPECT_EQ(calcula(QDate(2019, 1, 1), QDate(2023, 12, 31)).Salidas.size(), 2u);
}

// Documents saved at the desk and passed on by the converter: each document's lines count once.
// A repair order of 2 units invoiced counts its 2 units once; a credit note made from a sale or a
// purchase counts its own lines back.
struct MovArtPaso {
    const char* nombre;
    const char* tipo;
    const char* destino;
    bool compra;
    int filas;
    const char* totales;
};

void PrintTo(const MovArtPaso& p, std::ostream* os)
{
    *os << p.nombre;
}

class MovArtPasoTest : public MovArtTest, public ::testing::WithParamInterface<MovArtPaso> {};

TEST_P(MovArtPasoTest, CadaLineaUnaVez)
{
    ano(2025);
    cliente("García López");
    const MovArtPaso& p = GetParam();
    auto d = escritorio_test::escritorio(p.tipo, "", {{"B1", 2, 4.00, 21}}, "Efectivo", false);
    d.doc.Lineas[0][2] = QStringLiteral("Bolsa");
    escritorio_test::graba(d);
    pasa(d, p.destino, QDate(2025, 5, 16));
    const auto r = calcula(QDate(2025, 5, 1), QDate(2025, 5, 31));
    const auto& lado = p.compra ? r.Entradas : r.Salidas;
    EXPECT_EQ(int(lado.size()), p.filas) << filas(lado).join(u'\n').toStdString();
    EXPECT_EQ(totales(p.compra ? r.Total_Entradas : r.Total_Salidas), QString::fromLatin1(p.totales));
    EXPECT_TRUE((p.compra ? r.Salidas : r.Entradas).empty());
}

const MovArtPaso kMovArtPasos[] = {
    {"ReparacionFacturada", "Reps", "Factura", false, 1, "2|8.00|1.68|9.68"},
    {"FacturaDeAbono", "Fact", "Factura de abono", false, 2, "0|0.00|0.00|0.00"},
    {"AlbaranDeAbono", "Alb", "Albarán de abono", false, 2, "0|0.00|0.00|0.00"},
    {"FacturaDeAbonoDeCompra", "Compras", "Factura de abono de compra", true, 2, "0|0.00|0.00|0.00"},
    {"AlbaranDeAbonoDeCompra", "ACompra", "Albarán de abono de compra", true, 2, "0|0.00|0.00|0.00"},
};

INSTANTIATE_TEST_SUITE_P(MovArt, MovArtPasoTest, ::testing::ValuesIn(kMovArtPasos),
                         [](const ::testing::TestParamInfo<MovArtPaso>& i) { return std::string(i.param.nombre); });

// A till ticket of 3 units returned with "Ticket de abono": out 3 and back 3.
TEST_F(MovArtTest, TicketDeAbonoCuenta)
{
    ano(2025);
    const qint32 n = caja(QDate(2025, 5, 15), {{"B1", "Bolsa", 3, 1.21, 21}});
    Universal::Origen_Paso o = escritorio_test::enEditor("Ticket", n, QString(), 2025);
    pasa(o.d, "Ticket de abono", QDate(2025, 5, 16));
    const auto r = calcula(QDate(2025, 5, 1), QDate(2025, 5, 31));
    EXPECT_EQ(filas(r.Salidas), QStringList({QStringLiteral("Ticket %1 15/05/2025  3 3.00 0.63 3.63").arg(n),
                                              QStringLiteral("Ticket %1 16/05/2025  -3 -3.00 -0.63 -3.63").arg(n + 1)}));
}
