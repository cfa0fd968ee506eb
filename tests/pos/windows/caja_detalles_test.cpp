// The till's smaller behaviours: an empty ticket asks nothing to leave the touch mode and is told
// with an "Aceptar" to hold; its printed ticket carries the loyalty lines the desk's does.
#include <QPushButton>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "masters/Fidelizacion.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "pos/caja_nueva_ventana.h"
#include "pos/windows/frmAlert.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

// An action on an empty ticket and the touch alerts it shows.
struct Vacio_Caja {
    const char* nombre;
    const char* boton;
    QStringList avisos;
    bool clasico;   // the desk opened
};

void PrintTo(const Vacio_Caja& v, std::ostream* os)
{
    *os << v.nombre;
}

class VacioCajaTest : public CajaNuevaVentanaTest, public ::testing::WithParamInterface<Vacio_Caja> {};

TEST_P(VacioCajaTest, UnTicketVacio)
{
    const Vacio_Caja& p = GetParam();
    int clasico = 0;
    Tactil::Ganchos().Abre_Clasico = [&clasico](qint32, int, const QString&) { ++clasico; };
    m_w = frmTactil::Entrar(-1, 2025, Series::Serie_Defecto());
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    click(control(m_w, QString::fromLatin1(p.boton)));
    EXPECT_EQ(mensajes.texts(), p.avisos);
    for (const platform::ShownMessage& m : mensajes.shown())
        EXPECT_EQ(m.buttons, platform::MsgButtons::Ok) << m.text.toStdString();
    EXPECT_EQ(clasico, p.clasico ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Caja, VacioCajaTest,
    ::testing::Values(Vacio_Caja {"NoTactil", "Command11", {}, true},
                      Vacio_Caja {"EnEspera", "cmdEspera", {QStringLiteral("Se ha de introducir algún artículo.")}, false}),
    [](const ::testing::TestParamInfo<Vacio_Caja>& i) { return std::string(i.param.nombre); });

// The touch alert's buttons: a notice has one, "Aceptar"; a question "Sí" and "No".
TEST(frmAlertBotones, UnAvisoSeCierraConAceptar)
{
    const struct {
        platform::MsgButtons botones;
        QStringList visibles;
        platform::MsgResult respuesta;
    } casos[] = {{platform::MsgButtons::Ok, {QStringLiteral("Aceptar")}, platform::MsgResult::Ok},
                 {platform::MsgButtons::YesNo, {QStringLiteral("Sí"), QStringLiteral("No")}, platform::MsgResult::Yes}};
    for (const auto& c : casos) {
        QStringList vistos;
        ModalAction accion([&](QWidget* d) {
            for (const char* nombre : {"cmdOk", "Command7"}) {
                auto* b = control<QPushButton>(d, QString::fromLatin1(nombre));
                if (b && b->isVisible())
                    vistos << b->text();
            }
            key(d, Qt::Key_Return);
        });
        EXPECT_EQ(frmAlert::Muestra(QStringLiteral("Aviso"), c.botones, nullptr), c.respuesta);
        EXPECT_TRUE(accion.ran());
        EXPECT_EQ(vistos, c.visibles);
    }
}

// A ticket of a customer of the file paid at the till: its printed copy tells the points when
// the loyalty settings print them.
class PuntosCajaTest : public CajaNuevaVentanaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PuntosCajaTest, ElTicketImpresoLlevaLosPuntos)
{
    const bool imprime = GetParam();
    Fidelizacion::Ajustes a;
    a.descuento = QStringLiteral("10");
    a.caducidad = QStringLiteral("365");
    a.imprimir = imprime;
    a.activa = true;
    ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion(a));
    Tactil::Fija_Cliente(frmTactil::Ticket_Tactil(), kCliente);
    escanea(QStringLiteral("8410001"));
    platform::MessageScript mensajes;
    ModalAction pago([](QWidget* d) {
        click(control<QPushButton>(d, QStringLiteral("pctBill(10)")));
        key(control(d, QStringLiteral("txtEntregado(1)")), Qt::Key_Return);
    });
    click(control<QPushButton>(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(pago.ran());
    ASSERT_EQ(m_impresos.size(), 1);
    const QStringList puntos = impreso({QStringLiteral("Puntos")});
    if (imprime)
        EXPECT_EQ(puntos, (QStringList {QStringLiteral("Puntos por esta compra: 0.35"), QStringLiteral("Puntos acumulados: 0.35")}));
    else
        EXPECT_TRUE(puntos.isEmpty()) << puntos.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Caja, PuntosCajaTest, ::testing::Bool());

} // namespace
