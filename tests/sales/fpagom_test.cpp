/*
 * Checks the split of a payment over up to three methods: stored slots become rows, a row is
 * checked before it is added, and the rows become slots again with the change worked out. The
 * fixture sets the active currency and its file, which the amount texts are checked against.
 */
#include "foundation/globales.h"
#include "masters/fpago_fixture.h"
#include "sales/FPagoM.h"

using FPagoM::Fila;
using FPagoM::Pagos;

class FPagoMTest : public FPagoTest {
protected:
    void SetUp() override
    {
        FPagoTest::SetUp();
        Basico::Moneda_Activa = QStringLiteral("1");
        // Line amounts with three decimals, totals with two.
        escribe("money.jpg", "Euro\r\nEuro\r\n 1 \r\n 1 \r\n 3 \r\n 3 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    }
};

TEST_F(FPagoMTest, FilasDeLosPagosQueTienenImporte)
{
    Pagos p;
    p.FPago = {"Efectivo", "", "Tarjeta"};
    // The empty middle slot gives no row, so the third slot becomes the second row.
    p.IPago = {10, 0, 5};
    EXPECT_EQ(FPagoM::Filas_Iniciales(p), (std::vector<Fila>{{"Efectivo", "10.00"}, {"Tarjeta", "5.00"}}));
    p.FPago = {"Efectivo", "Tarjeta", ""};
    p.IPago = {0, 2.5, 7};   // a method without amount is left out; an amount without method kept
    EXPECT_EQ(FPagoM::Filas_Iniciales(p), (std::vector<Fila>{{"Tarjeta", "2.50"}, {"", "7.00"}}));
    // A row with an empty amount counts as 0: 2.50 + 7.00 + 0 = 9.5.
    EXPECT_FLOAT_EQ(FPagoM::Entregado({{"Tarjeta", "2.50"}, {"", "7.00"}, {"x", ""}}), 9.5);
}

TEST_F(FPagoMTest, ComprobacionDeUnaFila)
{
    EXPECT_EQ(FPagoM::Valida_Pago("", 0), "Es preciso introducir la forma de pago.");
    // The missing method is reported before the limit of rows, even when three are already there.
    EXPECT_EQ(FPagoM::Valida_Pago("", 3), "Es preciso introducir la forma de pago.");
    EXPECT_EQ(FPagoM::Valida_Pago("Efectivo", 3), "No se permiten más de tres formas de pago diferentes.");
    EXPECT_FALSE(FPagoM::Valida_Pago("Efectivo", 2));
    // The method is not looked up in a list: a text that is not empty will do.
    EXPECT_FALSE(FPagoM::Valida_Pago("cualquier texto", 0));
}

TEST_F(FPagoMTest, ElRepartoDevuelto)
{
    // The slots keep what was handed over, not what was due: 120 against 100 stays 120, and the 20
    // over goes to Cambio, written with three decimals. Unused slots come back empty with 0.
    const struct {
        std::vector<Fila> filas;
        double total;
        Pagos pagos;
        const char* cambio;
    } casos[] = {
        {{{"Efectivo", "60.00"}, {"Tarjeta", "40.00"}}, 100, {{"Efectivo", "Tarjeta", ""}, {60, 40, 0}}, "0.000"},
        {{{"Efectivo", "120.00"}}, 100, {{"Efectivo", "", ""}, {120, 0, 0}}, "20.000"},
        {{{"Efectivo", "10.00"}, {"Tarjeta", "5.00"}}, 15, {{"Efectivo", "Tarjeta", ""}, {10, 5, 0}}, "0.000"},
        {{}, 0, {}, "0.000"},
    };
    for (const auto& c : casos) {
        const auto r = FPagoM::Devuelve_Pagos(c.filas, c.total, {});
        EXPECT_EQ(r.pagos, c.pagos);
        EXPECT_EQ(r.Cambio, c.cambio);
        EXPECT_TRUE(r.Vales.empty());
    }
    // The voucher is passed beside the rows and comes back because a row carries its text.
    const FPagoM::Vale vale{"Vale Nº: 7", 30, 7, 2026};
    EXPECT_EQ(FPagoM::Devuelve_Pagos({{"Vale Nº: 7", "30.00"}}, 30, {vale}).Vales, std::vector<FPagoM::Vale>{vale});
}

TEST_F(FPagoMTest, Importes)
{
    // Comma and point both serve as the decimal mark, and an empty text is 0.
    EXPECT_FLOAT_EQ(FPagoM::Importe_De_Texto("12,5"), 12.5);
    EXPECT_FLOAT_EQ(FPagoM::Importe_De_Texto("12.5"), 12.5);
    EXPECT_FLOAT_EQ(FPagoM::Importe_De_Texto(""), 0);
    EXPECT_EQ(FPagoM::Texto_Importe(3), "3.00");
    ASSERT_TRUE(QFile::remove(m_carpeta.file("money.jpg")));
    EXPECT_EQ(FPagoM::Texto_Importe(3), "3.00") << "two decimals without the currency settings";
}
