#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "platform/files.h"
#include "reports/InfVentas.h"

class InfVentasTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ventas("DELETE FROM FPago");
        ventas("INSERT INTO FPago (Nombre) VALUES ('Tarjeta'), ('Efectivo')");
        ano(2025);
        ano(2026);
        cliente("Ana");
    }
    void doc(int a, const char* tipo, int numero, const char* fecha, double total, const char* pago,
             const QVariant& envio = QVariant(), const char* serie = "")
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, TotalMon1, Pago, Envio) VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(tipo)),
                {numero, QString::fromLatin1(serie), QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00"), total,
                 QString::fromUtf8(pago), envio});
    }
    InfVentas::Resultado calcula(const QDate& desde, const QDate& hasta, bool soloTickets = false)
    {
        auto db = base();
        return InfVentas::Calcula_Informe(*db, desde, hasta, soloTickets, InfVentas::Carga_Formas_Pago(*db));
    }
    static QStringList filas(const InfVentas::Resultado& r)
    {
        QStringList l;
        for (const auto& f : r.filas)
            l << (QStringList {f.Fecha.toString(QStringLiteral("dd/MM/yyyy")), f.Total} + f.Importes).join(u'|');
        return l;
    }
};

// A ticket paid in cash and a delivery note paid by card, invoiced that day: the sale counts
// once, through the invoice; an invoice made from a quote counts. Made by the till, the desk and
// the converter; one link as stored before the grouping wrote the series.
TEST_F(InfVentasTest, DayRowPerMethodAndOrigins)
{
    const QDate dia5(2026, 3, 5), dia6(2026, 3, 6);
    caja(dia5, {{"A1", "Bolsa", 1, 30, 21}});
    const qint32 f7 = pasa(venta("Alb", 1, dia5, "Ana", 20, 16.53, "Tarjeta"), "Factura", dia5);
    auto r = calcula(dia5, dia5);
    // Methods in name order: Efectivo, Tarjeta, then the vouchers' column.
    EXPECT_EQ(filas(r), QStringList({"05/03/2026|50.00|30.00|20.00|0.00"}));
    EXPECT_EQ(r.Total_General, QStringLiteral("50.00"));
    EXPECT_EQ(r.Totales_Forma, QStringList({"30.00", "20.00", "0.00"}));

    // Not collected: in the total, under no method here (the shop has no "Pendiente").
    const qint32 f8 = pasa(venta("Pres", 4, QDate(2026, 3, 1), "Ana", 15, 12.40, "Efectivo", false), "Factura", dia6);
    // Made from a delivery note collected the year before: the note keeps the sale on its day.
    const qint32 f9 = pasa(venta("Alb", 9, QDate(2025, 12, 30), "Ana", 5, 4.13), "Factura", dia6);
    // A link without a series names the unnamed series too: the delivery note of B counts
    // through invoice 10.
    doc(2026, "Alb", 2, "2026-03-06", 4, "Efectivo", QStringLiteral("Fact10"), "B");
    doc(2026, "Fact", 10, "2026-03-06", 4, "Efectivo");
    r = calcula(dia5, dia6);
    EXPECT_EQ(filas(r), QStringList({"05/03/2026|50.00|30.00|20.00|0.00", "06/03/2026|19.00|4.00|0.00|0.00"}));
    EXPECT_EQ(filas(calcula(QDate(2025, 12, 30), QDate(2025, 12, 30))), QStringList({"30/12/2025|5.00|5.00|0.00|0.00"}));
    EXPECT_EQ(filas(calcula(dia5, dia6, true)), QStringList({"05/03/2026|30.00|30.00|0.00|0.00"}));

    auto db = base();
    EXPECT_EQ(InfVentas::Devuelve_Origen(*db, QStringLiteral("Fact"), f7, QString(), 2026), QStringLiteral("Alb1"));
    EXPECT_EQ(InfVentas::Devuelve_Origen(*db, QStringLiteral("Fact"), f9, QString(), 2026), QStringLiteral("Alb9"));
    EXPECT_EQ(InfVentas::Devuelve_Origen(*db, QStringLiteral("Fact"), f8, QString(), 2026), QStringLiteral("Pres4"));
    EXPECT_EQ(InfVentas::Devuelve_Origen(*db, QStringLiteral("Fact"), 10, QString(), 2026), QStringLiteral("Alb2"));
}

// The range over the turn of the year, a day of returns only, a part under no method.
TEST_F(InfVentasTest, YearsReturnsAndUnknownParts)
{
    doc(2025, "Ticket", 1, "2025-12-31", 10, "Efectivo");
    doc(2026, "Ticket", 1, "2026-01-01", -4, "Tarjeta");
    ejecuta(QStringLiteral("2026.mdb"),
            QStringLiteral("INSERT INTO GralTicket (Numero, Serie, Fecha, TotalMon1, Pago, FPago1, IPago1, FPago2, IPago2) "
                           "VALUES (2, '', '2026-01-02 00:00:00', 9, 'Mixto', 'Efectivo', 6, 'tarjeta', 3)"));
    const auto r = calcula(QDate(2025, 12, 31), QDate(2026, 1, 2));
    // The day of returns has no row but its amounts are in the totals; "tarjeta" names no method,
    // so the money is the cash's: the columns add up to the day and to the totals.
    EXPECT_EQ(filas(r), QStringList({"31/12/2025|10.00|10.00|0.00|0.00", "02/01/2026|9.00|9.00|0.00|0.00"}));
    EXPECT_EQ(r.Totales_Forma, QStringList({"19.00", "-4.00", "0.00"}));
    EXPECT_EQ(r.Total_General, QStringLiteral("15.00"));
}

TEST_F(InfVentasTest, AddingOneDocument)
{
    const QStringList formas {QStringLiteral("Efectivo"), QStringLiteral("Pendiente"), QStringLiteral("Tarjeta")};
    const auto banco = [](const QString& f) { return f == QLatin1String("Efectivo") ? QStringLiteral("Caja") : QString(); };
    const struct {
        const char* pago;
        qint64 ipago1, ipago2;   // handed over: Efectivo, then Cheque
        std::vector<double> porForma;
        const char* tipo = "Fact";
    } casos[] = {
        {"1Efectivo", 0, 0, {7, 0, 0}},
        {"0Pendiente", 0, 0, {0, 7, 0}},
        {"Efectivo", 1000, 0, {7, 0, 0}},   // 10.00 handed over, 3.00 back
        {"efectivo", 0, 0, {7, 0, 0}},       // no method of the list: the cash's
        {"Mixto", 200, 500, {7, 0, 0}},      // Cheque is no method of the list: the cash's
        {"1", 0, 0, {7, 0, 0}},              // collected naming none: the cash's
        {"1", 0, 0, {0, 0, 0}, "Ticket"},    // a held ticket names none: the totals only
        {"Mixto", 500, 500, {7, 0, 0}},      // 3.00 back, off the cash
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ' ' + c.pago);
        Ventas_Dia::Documento d;
        d.A_Pagar = 700;
        d.Pago = QString::fromLatin1(c.pago);
        d.Pagos = Ventas_Dia::Reparte_Pagos(d.Pago, {{"Efectivo", c.ipago1}, {"Cheque", c.ipago2}}, d.A_Pagar, banco, nullptr, {},
                                            QString::fromLatin1(c.tipo));
        InfVentas::Importes dia, rango;
        dia.Por_Forma.assign(3, 0);
        rango.Por_Forma.assign(3, 0);
        InfVentas::Suma_Documento(d, formas, dia, rango, {QStringLiteral("Efectivo"), QStringLiteral("Caja")});
        EXPECT_EQ(dia.Total, 7);
        EXPECT_EQ(rango.Total, 7);
        EXPECT_EQ(dia.Por_Forma, c.porForma);
        EXPECT_EQ(rango.Por_Forma, c.porForma);
    }
}

TEST_F(InfVentasTest, TicketsOnlySettingInTheDataFolder)
{
    EXPECT_FALSE(InfVentas::Lee_Solo_Tickets());
    ASSERT_TRUE(InfVentas::Graba_Solo_Tickets(true));
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("ConfInfVentas.ini")), QByteArray("1\r\n"));
    EXPECT_TRUE(InfVentas::Lee_Solo_Tickets());
    ASSERT_TRUE(InfVentas::Graba_Solo_Tickets(false));
    EXPECT_FALSE(InfVentas::Lee_Solo_Tickets());
}
