// The payment rules of the day's figures: what was taken, the change by method, the closing's line.
#include <gtest/gtest.h>

#include <QStringList>

#include "masters/FPago.h"
#include "sales/Ventas_Dia.h"

namespace {

struct Caso {
    const char* nombre;
    const char* tipo;
    const char* pago;
    std::vector<std::pair<QString, qint64>> huecos;
    qint64 a_pagar;
    // Expected: method:cents:line for each part, then the change and the cash kept.
    QStringList partes;
    qint64 cambio;
    qint64 efectivo;
};

QString describe(const Ventas_Dia::Parte& p)
{
    return QStringLiteral("%1:%2:%3").arg(p.Forma).arg(p.Centimos).arg(p.Cuenta());
}

TEST(DiaVentasReglas, LoCobradoYElCambioPorFormaDePago)
{
    // A new shop books the card to the cash box; vouchers have no method of their own.
    const auto bancos = [](const QString& forma) {
        if (forma == QLatin1String("Pendiente"))
            return QStringLiteral("Pendiente");
        if (forma.startsWith(QLatin1String("Vale")))
            return QStringLiteral("Vales");
        return QStringLiteral("Caja");
    };
    const std::vector<Caso> casos {
        // The payment window took 4.50 in cash, "Cobrado" left unticked.
        {"ventanilla", "Fact", "0Efectivo", {{"Efectivo", 450}}, 450, {"Efectivo:450:Caja"}, 0, 450},
        // Saved with no payment taken.
        {"sin cobrar", "Fact", "0Efectivo", {}, 450, {"Efectivo:450:Pendiente"}, 0, 0},
        {"casilla", "Fact", "1Tarjeta", {}, 900, {"Tarjeta:900:Caja"}, 0, 0},
        {"solo pendiente en huecos", "Fact", "0Mixto", {{"Pendiente", 900}}, 900, {"Pendiente:900:Pendiente"}, 0, 0},
        // The till takes its tickets: a "Pendiente" part stays owed.
        {"ticket con pendiente", "Ticket", "Mixto", {{"Efectivo", 300}, {"Pendiente", 500}}, 800,
         {"Efectivo:300:Caja", "Pendiente:500:Pendiente"}, 0, 300},
        {"ticket del escritorio", "Ticket", "0Efectivo", {}, 620, {"Efectivo:620:Caja"}, 0, 620},
        // The change comes off the cash, never off the card booked to the same box.
        {"cambio del efectivo", "Ticket", "Mixto", {{"Efectivo", 500}, {"Tarjeta", 995}}, 1232,
         {"Efectivo:237:Caja", "Tarjeta:995:Caja"}, 263, 237},
        {"tarjeta primero", "Ticket", "Mixto", {{"Tarjeta", 995}, {"Efectivo", 500}}, 1232,
         {"Tarjeta:995:Caja", "Efectivo:237:Caja"}, 263, 237},
        // With no cash handed over, the change still goes out of the drawer in cash.
        {"sin efectivo", "Ticket", "Mixto", {{"Vale", 500}, {"Tarjeta", 1000}}, 1200,
         {"Vale:500:Vales", "Tarjeta:1000:Caja", "Efectivo:-300:Caja"}, 300, -300},
        {"vale solo", "Ticket", "Vale", {{"Vale", 1500}}, 1232, {"Vale:1500:Vales", "Efectivo:-268:Caja"}, 268, -268},
        {"devolucion", "Ticket", "Efectivo", {{"Efectivo", -250}}, -250, {"Efectivo:-250:Caja"}, 0, -250},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        qint64 cambio = -1;
        const std::vector<Ventas_Dia::Parte> partes = Ventas_Dia::Reparte_Pagos(QString::fromUtf8(c.pago), c.huecos, c.a_pagar, bancos,
                                                                                &cambio, QString(), QString::fromLatin1(c.tipo));
        QStringList leidas;
        qint64 efectivo = 0;
        for (const Ventas_Dia::Parte& p : partes) {
            leidas << describe(p);
            if (p.Efectivo && p.Cobrado)
                efectivo += p.Centimos;
        }
        EXPECT_EQ(leidas, c.partes);
        EXPECT_EQ(cambio, c.cambio);
        EXPECT_EQ(efectivo, c.efectivo);
    }
}

TEST(DiaVentasReglas, FormaDeEfectivoSinLlamarseEfectivo)
{
    // A shop whose cash method is "Contado": the one the payment windows take notes to.
    const auto bancos = [](const QString& forma) {
        return forma == QLatin1String("Contado") || forma == QLatin1String("Tarjeta") ? QStringLiteral("Caja") : QString();
    };
    qint64 cambio = 0;
    const auto partes =
        Ventas_Dia::Reparte_Pagos(QStringLiteral("Mixto"), {{"Tarjeta", 1000}, {"Contado", 500}}, 1200, bancos, &cambio, QStringLiteral("Contado"),
                                  QStringLiteral("Ticket"));
    ASSERT_EQ(partes.size(), 2u);
    EXPECT_EQ(partes[0].Centimos, 1000);
    EXPECT_FALSE(partes[0].Efectivo);
    EXPECT_EQ(partes[1].Centimos, 200);
    EXPECT_TRUE(partes[1].Efectivo);
}

} // namespace
