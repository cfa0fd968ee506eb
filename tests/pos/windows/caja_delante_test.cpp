// The till keeps its ticket in front and in hand: every window it opens is its own and gives the
// keyboard back to it, with the main window open behind; no way to another ticket drops one
// with lines not saved unless the cashier says so.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "foundation/ajustes_venta.h"
#include "foundation/modo_tactil.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/caja_nueva_ventana.h"
#include "pos/windows/frmAlert.h"
#include "pos/windows/frmLocCliTactil.h"
#include "pos/windows/frmLocTactil.h"
#include "shell/windows/programa.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::keyboardKey;
using testing_support::ModalAction;

namespace {

class CajaDelanteTest : public CajaNuevaVentanaTest {
protected:
    void SetUp() override
    {
        CajaNuevaVentanaTest::SetUp();
        frmLocTactil::Instala();
        frmLocCliTactil::Instala();
        frmTactil::Instala_Apertura();
        // The main window behind the till, as at the desk.
        m_principal.setObjectName(QStringLiteral("MDIPrinc"));
        m_principal.resize(800, 600);
        m_principal.show();
        giveKeyboard(&m_principal);
        entraVendedor(QStringLiteral("Ana"));
        // The till opened from it, its finders' buttons offered.
        m_w = frmTactil::Entrar(-1, 2025, Series::Serie_Defecto());
        giveKeyboard(m_w);
        escanea(QStringLiteral("8410001"));
        ASSERT_EQ(frmTactil::Ticket_Tactil().Num_Lineas, 1);
        ASSERT_EQ(frmTactil::Ticket_Tactil().Dependiente, "Ana");
    }
    void TearDown() override
    {
        Basico::Aperturas() = {};
        CajaNuevaVentanaTest::TearDown();
    }
    QString numero() const { return control<QLabel>(m_w, QStringLiteral("lblNumero"))->text(); }

    QMainWindow m_principal;
};

struct Ventana_Caja {
    const char* nombre;
    const char* boton;    // the till's control that opens it
    const char* ventana;  // its object name
    int tecla;            // the key that closes it
};

void PrintTo(const Ventana_Caja& v, std::ostream* os)
{
    *os << v.nombre;
}

class VentanasCajaTest : public CajaDelanteTest, public ::testing::WithParamInterface<Ventana_Caja> {};

TEST_P(VentanasCajaTest, LaVentanaEsDeLaCajaYLeDevuelveElTeclado)
{
    const Ventana_Caja& p = GetParam();
    QString abierta;
    QPointer<QWidget> duena;
    ModalAction accion([&](QWidget* d) {
        abierta = d->objectName();
        duena = d->parentWidget() ? d->parentWidget()->window() : nullptr;
        giveKeyboard(d);
        keyboardKey(p.tecla);
        EXPECT_FALSE(d->isVisible());
    });
    click(control(m_w, QString::fromLatin1(p.boton)));
    ASSERT_TRUE(accion.ran());
    testing_support::flushDeletes();
    EXPECT_EQ(abierta, QString::fromLatin1(p.ventana));
    EXPECT_EQ(duena, m_w);
    // The keyboard goes back to the till, which stays on its ticket.
    EXPECT_EQ(testing_support::keyboardWindow(), m_w->windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), m_w);
    EXPECT_EQ(frmTactil::Ticket_Tactil().Num_Lineas, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, VentanasCajaTest,
    ::testing::Values(Ventana_Caja {"Fecha", "Command5", "frmCalendar", Qt::Key_Escape},
                      Ventana_Caja {"Imprimir", "cmdImprimir", "frmYesNoMem", Qt::Key_N},
                      Ventana_Caja {"Buscar", "Command4", "frmLocTactil", Qt::Key_Escape},
                      Ventana_Caja {"Cliente", "cmdCliente", "frmLocCliTactil", Qt::Key_Escape},
                      Ventana_Caja {"Cobro", "cmdOk", "frmcobroTactil", Qt::Key_Escape},
                      Ventana_Caja {"Dependiente", "cmdEmpleado", "frmSelDepTactil", Qt::Key_Escape}),
    [](const ::testing::TestParamInfo<Ventana_Caja>& i) { return std::string(i.param.nombre); });

// A return at the till with vouchers on: the voucher window is the till's, it offers the default
// customer to no one and leaves by Escape registering no one, the keyboard back at the till.
TEST_F(CajaDelanteTest, ElValeDeUnaDevolucionNoDaDeAltaAlClientePorDefecto)
{
    ASSERT_TRUE(Principal::Graba_Devoluciones(true));
    Principal::Instala_Vales();
    platform::MessageScript mensajes;
    click(control(m_w, QStringLiteral("cmdEspera")));   // the coffee held: a new ticket
    escribe(visor(), QStringLiteral("1"));
    click(control(m_w, QStringLiteral("Command7")));    // "Dev"
    escanea(QStringLiteral("8410001"));
    const QStringList devolucion = lineas();
    ASSERT_EQ(devolucion.size(), 1);
    const QStringList clientes = filas(QStringLiteral("SELECT Codigo, Nombre FROM Clientes ORDER BY Codigo"), QStringLiteral("Ventas.mdb"));
    QString cliente;
    QPointer<QWidget> duena;
    ModalAction vale([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "frmVales");
        duena = d->parentWidget() ? d->parentWidget()->window() : nullptr;
        cliente = control<QComboBox>(d, QStringLiteral("cmbCliente"))->currentText();
        giveKeyboard(d);
        keyboardKey(Qt::Key_Escape);
    });
    click(control(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(vale.ran());
    testing_support::flushDeletes();
    EXPECT_EQ(duena, m_w);
    EXPECT_EQ(cliente, "");
    EXPECT_TRUE(mensajes.shown().empty()) << mensajes.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT Codigo, Nombre FROM Clientes ORDER BY Codigo"), QStringLiteral("Ventas.mdb")), clientes);
    EXPECT_EQ(testing_support::keyboardWindow(), m_w->windowHandle());
    EXPECT_EQ(lineas(), devolucion);
}

// A way from the ticket in progress to another, and the answer given to the question.
struct Paso_Caja {
    const char* nombre;
    const char* paso;   // "menu": "Nuevo ticket" of the main window; "anterior": ◀◀; "siguiente": ◀◀ to the held
                        // ticket, a line added, then ▶▶; "buscar": the held ticket found and shown
    bool descarta;      // "Sí": the ticket in progress is dropped
};

void PrintTo(const Paso_Caja& p, std::ostream* os)
{
    *os << p.nombre;
}

class PasosCajaTest : public CajaDelanteTest, public ::testing::WithParamInterface<Paso_Caja> {};

TEST_P(PasosCajaTest, UnTicketConLineasSinGrabarNoSePierdeSinPreguntar)
{
    const Paso_Caja& p = GetParam();
    const QByteArray paso(p.paso);
    // Ticket 1 held; ticket 2 in progress with a line of milk.
    {
        platform::MessageScript mensajes;
        click(control(m_w, QStringLiteral("cmdEspera")));
        EXPECT_TRUE(mensajes.shown().empty());
    }
    ASSERT_EQ(numero(), "2");
    if (paso == "siguiente") {
        click(control(m_w, QStringLiteral("cmdTicket(0)")));   // nothing in progress: no question
        ASSERT_EQ(numero(), "1");
    }
    escanea(QStringLiteral("8410002"));
    const QString enCurso = numero();
    const QStringList lineasEnCurso = lineas();

    platform::MessageScript mensajes;
    mensajes.answer(p.descarta ? platform::MsgResult::Yes : platform::MsgResult::No);
    if (paso == "menu") {
        Basico::Aperturas().Abre_Tactil();
    } else if (paso == "anterior") {
        click(control(m_w, QStringLiteral("cmdTicket(0)")));
    } else if (paso == "siguiente") {
        click(control(m_w, QStringLiteral("cmdTicket(1)")));
    } else {
        ModalAction buscador([](QWidget* d) {
            click(control(d, QStringLiteral("Command1")));   // "Buscar"
            auto* grid = control<platform::Grid>(d, QStringLiteral("Grid"));
            // The held ticket, the only one stored: the first row under the headings.
            ASSERT_GE(grid->rows(), 2);
            grid->setRow(1);
            click(control(d, QStringLiteral("Command2")));   // "Mostrar"
        });
        click(control(m_w, QStringLiteral("Command4")));
        ASSERT_TRUE(buscador.ran());
    }
    testing_support::flushDeletes();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    const platform::ShownMessage& pregunta = mensajes.shown()[0];
    EXPECT_EQ(pregunta.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(pregunta.defaultButton, 1) << "Enter keeps the ticket";
    EXPECT_EQ(frmTactil::Abierto(), m_w);
    EXPECT_TRUE(m_w->isVisible());
    if (p.descarta) {
        EXPECT_NE(lineas(), lineasEnCurso);
    } else {
        EXPECT_EQ(numero(), enCurso);
        EXPECT_EQ(lineas(), lineasEnCurso);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pasos, PasosCajaTest,
    ::testing::Values(Paso_Caja {"NuevoTicketDelMenu", "menu", false},
                      Paso_Caja {"NuevoTicketDelMenuDescartando", "menu", true},
                      Paso_Caja {"Anterior", "anterior", false},
                      Paso_Caja {"AnteriorDescartando", "anterior", true},
                      Paso_Caja {"Siguiente", "siguiente", false},
                      Paso_Caja {"BuscarYMostrar", "buscar", false},
                      Paso_Caja {"BuscarYMostrarDescartando", "buscar", true}),
    [](const ::testing::TestParamInfo<Paso_Caja>& i) { return std::string(i.param.nombre); });

} // namespace
