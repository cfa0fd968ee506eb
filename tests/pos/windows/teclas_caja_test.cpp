// A key that closes a window over the till acts in that window alone: each key pressed and
// released as the keyboard gives them, the till's ticket stays as it was.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/caja_nueva_ventana.h"
#include "pos/windows/frmLocCliTactil.h"
#include "pos/windows/frmLocTactil.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::keyboardEvent;
using testing_support::keyboardKey;
using testing_support::ModalAction;

namespace {

// A window the till opens, how it is opened and the keys typed in it.
struct Tecla_Caja {
    const char* nombre;
    const char* boton;        // the till's control that opens it
    const char* ventana;      // its object name
    std::vector<int> teclas;  // pressed and released there, in order; the last one closes it
    bool eligeCliente;        // the first customer listed chosen: it reaches the ticket
};

void PrintTo(const Tecla_Caja& t, std::ostream* os)
{
    *os << t.nombre;
}

class TeclasCajaTest : public CajaNuevaVentanaTest, public ::testing::WithParamInterface<Tecla_Caja> {
protected:
    void SetUp() override
    {
        CajaNuevaVentanaTest::SetUp();
        frmLocTactil::Instala();
        frmLocCliTactil::Instala();
        entraVendedor(QStringLiteral("Ana"));
        // Opened again, its finders' buttons offered.
        m_w = frmTactil::Entrar(-1, 2025, Series::Serie_Defecto());
        giveKeyboard(m_w);
        // A coffee scanned.
        visor()->setFocus();
        for (const QChar c : QStringLiteral("8410001"))
            keyboardKey(Qt::Key_0 + c.digitValue(), QString(c));
        keyboardKey(Qt::Key_Return);
        ASSERT_EQ(frmTactil::Ticket_Tactil().Num_Lineas, 1);
        ASSERT_EQ(frmTactil::Ticket_Tactil().Dependiente, "Ana");
    }
    // What the till shows of its ticket.
    QStringList estado() const
    {
        const Tactil::Ticket& t = frmTactil::Ticket_Tactil();
        QStringList e {control<QLabel>(m_w, QStringLiteral("lblNumero"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblDependiente"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblCliente"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblTotTotal"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblFecha"))->text(),
                       control<QLineEdit>(m_w, QStringLiteral("txtVisor"))->text()};
        for (int i = 1; i <= t.Num_Lineas; ++i)
            e << QStringLiteral("%1 %2").arg(t.Codigos_Lineas[i]).arg(t.Unidades_Lineas[i]);
        return e;
    }
};

TEST_P(TeclasCajaTest, LaTeclaQueCierraLaVentanaDeEncimaNoActuaEnLaCaja)
{
    const Tecla_Caja& p = GetParam();
    QStringList antes = estado();
    if (p.eligeCliente)
        antes[2] = kCliente;
    QString abierta;
    ModalAction accion([&](QWidget* d) {
        abierta = d->objectName();
        giveKeyboard(d);
        // The customer found, chosen in the list as a touch on it does, before the last key.
        std::function<void()> elige;
        if (p.eligeCliente)
            elige = [d] { control<platform::Grid>(d, QStringLiteral("Grid"))->setRow(1); };
        testing_support::keyboardKeys(p.teclas, elige);
        EXPECT_FALSE(d->isVisible());
    });
    click(control(m_w, QString::fromLatin1(p.boton)));
    ASSERT_TRUE(accion.ran());
    testing_support::flushDeletes();
    EXPECT_EQ(abierta, QString::fromLatin1(p.ventana));
    // The till as it was (no message: none is scripted), nothing stored.
    EXPECT_EQ(frmTactil::Abierto(), m_w);
    EXPECT_TRUE(m_w->isVisible());
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM GralTicket")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, TeclasCajaTest,
    ::testing::Values(Tecla_Caja {"CobroEsc", "cmdOk", "frmcobroTactil", {Qt::Key_Escape}, false},
                      Tecla_Caja {"ClienteEsc", "cmdCliente", "frmLocCliTactil", {Qt::Key_Escape}, false},
                      Tecla_Caja {"ClienteF6", "cmdCliente", "frmLocCliTactil", {Qt::Key_Return, Qt::Key_F6}, true},
                      Tecla_Caja {"ClienteEnterYEsc", "cmdCliente", "frmLocCliTactil", {Qt::Key_Return, Qt::Key_Escape}, false},
                      Tecla_Caja {"BuscarEsc", "Command4", "frmLocTactil", {Qt::Key_Escape}, false},
                      Tecla_Caja {"BuscarEnterYEsc", "Command4", "frmLocTactil", {Qt::Key_Return, Qt::Key_Escape}, false},
                      Tecla_Caja {"FechaEsc", "Command5", "frmCalendar", {Qt::Key_Escape}, false},
                      Tecla_Caja {"DependienteEsc", "cmdEmpleado", "frmSelDepTactil", {Qt::Key_Escape}, false},
                      Tecla_Caja {"DependienteEnterYEsc", "cmdEmpleado", "frmSelDepTactil", {Qt::Key_Return, Qt::Key_Escape}, false},
                      Tecla_Caja {"DependienteF6YEsc", "cmdEmpleado", "frmSelDepTactil", {Qt::Key_F6, Qt::Key_Escape}, false},
                      Tecla_Caja {"ImprimirNo", "cmdImprimir", "frmYesNoMem", {Qt::Key_Escape, Qt::Key_N}, false}),
    [](const ::testing::TestParamInfo<Tecla_Caja>& i) { return std::string(i.param.nombre); });

// F6 pressed while the till had the keyboard and released over its payment window, opened
// meanwhile: the payment window does not take it for its own, and its own F6 then ends the sale.
TEST_F(TeclasCajaTest, LaSueltaDeUnaTeclaPulsadaEnLaCajaNoCobra)
{
    const QStringList antes = estado();
    ModalAction accion([&](QWidget* d) {
        giveKeyboard(d);
        keyboardEvent(QEvent::KeyRelease, Qt::Key_F6);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM GralTicket")).isEmpty());
        keyboardKey(Qt::Key_Escape);
    });
    keyboardEvent(QEvent::KeyPress, Qt::Key_F6);
    click(control(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(accion.ran());
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM GralTicket")).isEmpty());

    ModalAction cobra([&](QWidget* d) {
        giveKeyboard(d);
        click(control<QPushButton>(d, QStringLiteral("pctBill(10)")));
        keyboardKey(Qt::Key_F6);
    });
    click(control(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(cobra.ran());
    EXPECT_EQ(filas(QStringLiteral("SELECT Numero, TotalMon1 FROM GralTicket")), QStringList {"1|3.49"});
}

} // namespace
