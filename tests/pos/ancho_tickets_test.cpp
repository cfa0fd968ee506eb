#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cash/Cierre2.h"
#include "pos/Vale_Ticket.h"
#include "pos_fixture.h"

namespace {

// The lines of a printed text longer than `ancho`.
QStringList lineasLargas(const QString& texto, int ancho)
{
    QStringList largas;
    for (const QString& l : texto.split(QStringLiteral("\r\n")))
        if (l.size() > ancho)
            largas << QStringLiteral("%1 (%2)").arg(l).arg(l.size());
    return largas;
}

// The words of a text, blanks aside: what was printed, whatever the line breaks.
QString palabras(const QString& texto)
{
    return texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(u' ');
}

// The voucher (its date line of 28 characters) and the day's closing (its bank lines of 30) on tickets of 25, 32 and 40 characters: no line passes the
// width, and every word is printed (broken at blanks, never cut); the voucher's date and time stay
// on one line, its seconds left out where the whole line does not fit.
TEST(AnchoTickets, TheVoucherAndTheClosingKeepToTheTicketsWidth)
{
    pos_test::PosFolders carpetas;
    // A new shop's ticket settings, made by the program when first read.
    const Vales::Vale_Impreso vale {QStringLiteral("123"), QStringLiteral("14/05/2025"),
                                    QStringLiteral("García López Martínez de la Fuente"), QStringLiteral("999999.99")};

    Cierre2::Resultado r;
    r.Fecha = QDate(2025, 5, 14);
    r.Hora_Cierre = QDateTime(r.Fecha, QTime(21, 30));
    r.Articulos = {{QStringLiteral("8412345678905"), QStringLiteral("Manzana Golden Delicious de temporada"), 12, 4590},
                   {QStringLiteral("77"), QString(), 1, 1250}};
    r.Total_Ventas = 5840;
    r.Movimientos = {{QStringLiteral("3 A"), QStringLiteral("Compra de cambio para la caja del día"), QStringLiteral("Caja"), -20000}};
    r.Total_Movimientos = -20000;
    for (const char* banco : {"Caja", "Banco Norte", "Tarjeta", "Pendiente", "Vales"})
        r.Bancos.push_back({QString::fromUtf8(banco), 99999999, -99999999, 1250, 99999999});
    r.Total_Saldos = 499999995;
    const QStringList enCierre {"CIERRE DEL DIA 14/05/2025; 21:30", "MOVIMIENTOS CAJA Y BANCOS:",
                                "Manzana Golden Delicious de temporada", "Compra de cambio para la caja del día",
                                "Total movimientos: -200.00", "Total saldos: 4999999.95"};

    const struct {
        int ancho;
        const char* fecha;   // the voucher's date line
    } anchos[] = {
        {25, "Fecha: 14/05/2025; 10:30"},
        {32, "Fecha:  14/05/2025; 10:30:00"},
        {40, "Fecha:  14/05/2025; 10:30:00"},
    };
    for (const auto& [ancho, fecha] : anchos) {
        SCOPED_TRACE(ancho);
        carpetas.lines(QStringLiteral("CarTicket.ini"), {QString::number(ancho), QStringLiteral("0")});
        const QString textoVale = ValeTicket::Compone(vale, QString(), QStringLiteral("Ana"), QTime(10, 30)).Texto;
        EXPECT_EQ(lineasLargas(textoVale, ancho), QStringList()) << textoVale.toStdString();
        EXPECT_TRUE(textoVale.split(QStringLiteral("\r\n")).contains(QString::fromUtf8(fecha))) << textoVale.toStdString();
        for (const char* entero : {"García López Martínez de la Fuente", "Importe: 999999.99"})
            EXPECT_TRUE(palabras(textoVale).contains(QString::fromUtf8(entero))) << entero;

        Cierre2::Cabecera_Ticket c;
        c.Empresa = QStringLiteral("EMPRESA");
        c.Caracteres = ancho;
        c.Fecha = QStringLiteral("14/05/2025");
        const QString cierre = Cierre2::Texto_Cierre_Ticket(r, c);
        EXPECT_EQ(lineasLargas(cierre, ancho), QStringList()) << cierre.toStdString();
        for (const QString& entero : enCierre)
            EXPECT_TRUE(palabras(cierre).contains(entero)) << entero.toStdString() << "\n" << cierre.toStdString();
        // Each bank's day, commission and closing balance, in columns or on lines of their own.
        EXPECT_EQ(palabras(cierre).count(QStringLiteral("999999.99 -999999.99")) + palabras(cierre).count(QStringLiteral("Tot.día: -999999.99")), 5);
    }
}

} // namespace
