// Hostile amounts into the money boxes of deposits, vouchers, the simple closing and the
// regularisation, through the checks and conversions each box runs. This program compiles
// those sources with the undefined-behaviour sanitizer, stopping at the first report: a
// refused amount must also never overflow on its way to the refusal.
#include <gtest/gtest.h>

#include <cmath>

#include "cash/Cierre2.h"
#include "cash/Entregas.h"
#include "foundation/numero_tecleado.h"
#include "sales/Vales.h"

namespace {

// 12 digits, 20 digits, 1e308, NaN, -4, 0, 0,001; and 2,5 where a whole number is asked (a
// voucher's number).
const char* const kHostiles[] = {"999999999999", "99999999999999999999", "-99999999999999999999", "1e308", "NaN",
                                 "-4", "0", "0,001", "-1.000.000.000", "1.000.000,00"};

} // namespace

TEST(ImportesCajas, DepositoYValeRechazanTodoImporteHostil)
{
    for (const char* texto : kHostiles) {
        SCOPED_TRACE(texto);
        const QString importe = QString::fromUtf8(texto);
        const auto deposito = Entregas::Valida_Entrega({QStringLiteral("García López"), QStringLiteral("10/05/2025"),
                                                        QStringLiteral("Efectivo"), importe});
        ASSERT_TRUE(deposito);
        EXPECT_EQ(deposito->control, "txtImporte");
        EXPECT_FALSE(Entregas::Valor_Importe(importe));
        const auto vale = Vales::Valida_Vale({QStringLiteral("7"), QStringLiteral("15/05/2025"), QStringLiteral("Ana"), importe, {}});
        ASSERT_TRUE(vale);
        EXPECT_EQ(vale->control, "txtImporte");
        EXPECT_EQ(Vales::Desde_Cajas({QStringLiteral("7"), QStringLiteral("15/05/2025"), QStringLiteral("Ana"), importe, {}}, 7).Importe, 0);
    }
    const auto numero = Vales::Valida_Vale({QStringLiteral("2,5"), QStringLiteral("15/05/2025"), QStringLiteral("Ana"),
                                            QStringLiteral("5"), {}});
    ASSERT_TRUE(numero);
    EXPECT_EQ(numero->mensaje, "No es válido el número del vale: ha de ser un número entero de 0 a 2.147.483.647.");
    EXPECT_FALSE(Entregas::Valida_Entrega({QStringLiteral("García López"), QStringLiteral("10/05/2025"),
                                           QStringLiteral("Efectivo"), QStringLiteral("999.999,99")}));
}

// "Al cierre se sacan" takes 0 to 999.999,99; the regularisation's "Saldo real" ±999.999,99. A
// refused text gives no cents; a taken one its exact cents.
TEST(ImportesCajas, CierreYRegularizacionSoloEnCentimosDelRango)
{
    for (const char* texto : kHostiles) {
        SCOPED_TRACE(texto);
        const QString t = QString::fromUtf8(texto);
        const auto sacados = Basico::Lee_Importe_Tecleado(t, true);
        const auto real = Basico::Lee_Importe_Tecleado(t, false);
        const bool cero = t == QLatin1String("0") || t == QLatin1String("0,001");
        EXPECT_EQ(sacados.has_value(), cero);
        EXPECT_EQ(real.has_value(), cero || t == QLatin1String("-4"));
        if (sacados)
            EXPECT_EQ(Cierre2::Centimos(*sacados), 0);
        if (real)
            EXPECT_EQ(Cierre2::Centimos(*real), t == QLatin1String("-4") ? -400 : 0);
        // Stored as read by a lenient reading, the same text never gives wrapped cents.
        const double leido = Basico::Numero_Tecleado(t);
        const auto centimos = Cierre2::Centimos_En_Rango(leido);
        EXPECT_EQ(centimos.has_value(), Basico::Importe_Valido(leido, false));
        EXPECT_GE(Cierre2::Centimos(leido), -100000000000000000LL);
    }
    EXPECT_EQ(Cierre2::Centimos(*Basico::Lee_Importe_Tecleado(QStringLiteral("999.999,99"), true)), 99999999);
    EXPECT_EQ(Cierre2::Centimos(*Basico::Lee_Importe_Tecleado(QStringLiteral("-999.999,99"), false)), -99999999);
    EXPECT_EQ(Cierre2::Centimos(1e308), 0);
    EXPECT_EQ(Cierre2::Centimos(-1e20), 0);
    EXPECT_EQ(Cierre2::Centimos(std::nan("")), 0);
}
