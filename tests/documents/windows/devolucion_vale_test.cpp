// A return at the desk given as a voucher, on a new shop with vouchers on: typed in the editor as
// a cashier types it (a final discount typed too where the row says), saved by the editor's own
// save through the voucher window, on a day that may hold till sales and the voucher redeemed
// there. The voucher issued and every reader of the day (the closing's sales and balances, the
// drawer, the closing per payment method, Informes > Ventas, the customers' volume and the
// profit) equal what the day sold and took, worked by hand, in whole cents.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/Cor.h"
#include "dialogs/YesNoMem.h"
#include "documents/editor_tienda_nueva.h"
#include "foundation/ajustes_venta.h"
#include "platform/windows/Grid.h"
#include "shell/windows/programa.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

struct Devolucion_Vale {
    const char* nombre;
    int uds;                   // units of "A1" (2.42 with VAT) given back
    const char* descuento;     // typed in the final discount box, "" for none
    qint64 vale;               // the voucher, worked by hand, in cents
    qint64 venta_antes;        // a till sale in cash before the return (0: none)
    qint64 venta_tarjeta;      // a till sale by card after it (0: none)
    qint64 canje;              // a till sale paid with the voucher, the rest in cash (0: not redeemed)
};

void PrintTo(const Devolucion_Vale& d, std::ostream* os)
{
    *os << d.nombre;
}

class DevolucionValeTest : public EditorTiendaNuevaTest, public ::testing::WithParamInterface<Devolucion_Vale> {
protected:
    void SetUp() override
    {
        EditorTiendaNuevaTest::SetUp();
        ASSERT_TRUE(Principal::Graba_Devoluciones(true));
        // A kind of total discount, as its list window keeps it.
        ASSERT_TRUE(Cor::Asegura_Tabla(QStringLiteral("TDescAbs")));
        ASSERT_EQ(Cor::Inserta_Nombre(QStringLiteral("TDescAbs"), QStringLiteral("Promo")), Cor::Alta::Hecha);
        Principal::Instala_Vales();
        // A new document is not printed at its save.
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                              QStringLiteral("Atención"), 2));
    }

    // The return typed in a new desk ticket and accepted: the voucher window opens on what it
    // gives back and issues the voucher, not printed. What the window proposed, in cents.
    qint64 devuelveConVale(int uds, const char* descuento)
    {
        frmUniversal* w = abre(QStringLiteral("Ticket"));
        EXPECT_TRUE(w);
        if (!w)
            return -1;
        control<QComboBox>(w, "cmbClientes")->setCurrentText(dias_tienda::kCliente);
        w->Establece_Comunes_Clientes();
        control(w, "cmbCodigo")->setFocus();
        teclea(QStringLiteral("A1\n"));
        testing_support::keyboardKey(Qt::Key_Minus, QStringLiteral("-"));
        teclea(QString::number(uds) + u'\n');
        EXPECT_EQ(control<platform::Grid>(w, "Grid")->rows(), 2);
        if (*descuento) {
            control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Promo"));
            tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QString::fromLatin1(descuento));
        }
        qint64 propuesto = -1;
        ModalAction vale([&propuesto](QWidget* d) {
            EXPECT_EQ(d->objectName(), "frmVales");
            propuesto = std::llround(Basico::Numero_Tecleado(control<QLineEdit>(d, "txtImporte")->text()) * 100);
            platform::MessageScript s;
            s.answer(platform::MsgResult::No);   // "¿Desea imprimir el vale?"
            click(control<QPushButton>(d, "cmdOk"));
        });
        click(control<QPushButton>(w, "cmdOk"));
        EXPECT_TRUE(vale.ran());
        testing_support::flushDeletes();
        return propuesto;
    }

    // The voucher issued last, as the redemption picks it.
    std::optional<Vales::Vale_Elegido> ultimoVale() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        if (!db)
            return std::nullopt;
        auto q = db->prepare(QStringLiteral("SELECT ID, Numero, Importe FROM Vales ORDER BY ID DESC LIMIT 1"));
        if (!q || !q->bind({}) || !q->next())
            return std::nullopt;
        return Vales::Vale_Elegido {qint32(q->integer(0)), 2025, qint32(q->integer(1)), q->number(2)};
    }
};

TEST_P(DevolucionValeTest, CadaLectorDelDiaSumaLaDevolucion)
{
    const Devolucion_Vale& c = GetParam();
    const QDate dia(2025, 5, 14);
    dias_tienda::Dia modelo;
    modelo.Venta = -c.vale;
    modelo.Vale = -c.vale;
    if (c.venta_antes) {
        a(dia, 9);
        caja({{"B2", 1, double(c.venta_antes) / 100}}, {{QStringLiteral("Efectivo"), c.venta_antes}});
        modelo.Venta += c.venta_antes;
        modelo.Efectivo += c.venta_antes;
    }
    a(dia, 10);
    EXPECT_EQ(devuelveConVale(c.uds, c.descuento), c.vale) << "el vale que propone la ventana";
    const auto vale = ultimoVale();
    ASSERT_TRUE(vale);
    EXPECT_EQ(std::llround(vale->Importe * 100), c.vale) << "el vale emitido";
    EXPECT_EQ(pagable("Ticket", ultimo("Ticket"), 2025), -c.vale) << "la devolución guardada";
    if (c.venta_tarjeta) {
        a(dia, 11);
        caja({{"B2", 1, double(c.venta_tarjeta) / 100}}, {{QStringLiteral("Tarjeta"), c.venta_tarjeta}});
        modelo.Venta += c.venta_tarjeta;
        modelo.Tarjeta += c.venta_tarjeta;
    }
    if (c.canje) {
        a(dia, 12);
        caja({{"B2", 1, double(c.canje) / 100}}, {{QStringLiteral("Vale"), c.vale}, {QStringLiteral("Efectivo"), c.canje - c.vale}}, vale);
        modelo.Venta += c.canje;
        modelo.Vale += c.vale;
        modelo.Efectivo += c.canje - c.vale;
    }
    a(dia, 20);
    const dias_tienda::Cifras leido = lee(dia);
    EXPECT_EQ(leido, modelo.Cifras_Esperadas());
    // The closing's balances add up to its sales; the report's methods to its total.
    qint64 bancos = 0;
    for (const auto& [banco, x] : leido.Bancos)
        bancos += x;
    EXPECT_EQ(bancos, leido.Ventas) << "saldos del cierre";
    qint64 formas = 0;
    for (const auto& [forma, x] : leido.Informe)
        formas += x;
    EXPECT_EQ(formas, leido.Informe_Total.value_or(0)) << "Informes > Ventas";
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, DevolucionValeTest,
    ::testing::Values(
        // 2 × 2.42 given back.
        Devolucion_Vale {"Sola", 2, "", 484, 0, 0, 0},
        // Less 0,05 typed in the discount box: it comes off what is given back.
        Devolucion_Vale {"ConDescuento", 2, "0,05", 479, 0, 0, 0},
        Devolucion_Vale {"DescuentoDeUnaUnidad", 2, "2,42", 242, 0, 0, 0},
        // The voucher redeemed at the till the same day for 10.00, the rest in cash.
        Devolucion_Vale {"CanjeadaElMismoDia", 2, "", 484, 0, 0, 1000},
        // 20.00 in cash, 3 × 2.42 given back, 12.00 by card, 15.00 paid with the voucher and cash.
        Devolucion_Vale {"DiaAjetreado", 3, "", 726, 2000, 1200, 1500}),
    [](const ::testing::TestParamInfo<Devolucion_Vale>& i) { return std::string(i.param.nombre); });

} // namespace
