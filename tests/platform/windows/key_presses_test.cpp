#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "common/window_keyboard.h"
#include "platform/windows/key_presses.h"

namespace {

// A window with a box: each release it sees, told as its own or another window's.
class VentanaTeclas : public QWidget {
public:
    VentanaTeclas()
    {
        platform::watchKeyPresses();
        caja = new QLineEdit(this);
        caja->installEventFilter(this);
        resize(200, 60);
    }
    void activa()
    {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        caja->setFocus();
        QCoreApplication::processEvents();
    }
    QLineEdit* caja = nullptr;
    QStringList sueltas;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease)
            sueltas << (platform::ownKeyRelease(static_cast<QKeyEvent*>(e), this) ? QStringLiteral("propia")
                                                                                  : QStringLiteral("ajena"));
        return false;
    }
};

// One event of the keyboard to the window that has it; `repite` as a key held down repeats it.
void evento(QEvent::Type tipo, bool repite = false)
{
    QWindow* ventana = testing_support::keyboardWindow();
    ASSERT_NE(ventana, nullptr);
    testing_support::windowKeyEvent(ventana, tipo, Qt::Key_F6, Qt::NoModifier, QString(), repite);
    QCoreApplication::processEvents();
}

} // namespace

// A release is a window's own only when that window took the press: not when the press went to
// another window (one closed by it) or was never seen, nor when only the key's repeats reached it.
TEST(KeyPresses, LaSueltaEsPropiaSoloSiLaPulsacionFueDeLaVentana)
{
    const struct {
        const char* nombre;
        bool pulsaEnA;      // the press goes to A, then B takes the keyboard
        bool repiteEnB;     // the key held: repeats reach B
        bool pulsaEnB;      // the press goes to B
        const char* sueltasB;
    } casos[] = {
        {"pulsada y soltada en B", false, false, true, "propia"},
        {"pulsada en A, soltada en B", true, false, false, "ajena"},
        {"repetida en B tras pulsarse en A", true, true, false, "ajena,ajena"},
        {"soltada sin pulsación", false, false, false, "ajena"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto a = std::make_unique<VentanaTeclas>();
        auto b = std::make_unique<VentanaTeclas>();
        if (c.pulsaEnA) {
            a->activa();
            evento(QEvent::KeyPress);
            a->hide();
        }
        b->activa();
        if (c.repiteEnB) {
            evento(QEvent::KeyRelease, true);
            evento(QEvent::KeyPress, true);
        }
        if (c.pulsaEnB)
            evento(QEvent::KeyPress);
        evento(QEvent::KeyRelease);
        EXPECT_EQ(b->sueltas.join(u','), QString::fromLatin1(c.sueltasB));
        EXPECT_TRUE(a->sueltas.isEmpty());
    }
}

namespace {

// A window holding a panel with a button and a control that takes F6; the panel tells each
// release that reaches it whether the key's press reached it too.
class VentanaPanel : public QWidget {
public:
    VentanaPanel()
    {
        platform::watchKeyPresses();
        panel = new QWidget(this);
        panel->setFocusPolicy(Qt::StrongFocus);
        boton = new QPushButton(panel);
        toma = new testing_support::ButtonTakingPress(Qt::Key_F6, panel);
        toma->move(0, 30);
        panel->installEventFilter(this);
        resize(200, 80);
    }
    QWidget* panel = nullptr;
    QPushButton* boton = nullptr;
    QWidget* toma = nullptr;
    QStringList sueltas;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease)
            sueltas << (platform::keyPressReached(static_cast<QKeyEvent*>(e), panel) ? QStringLiteral("alcanzada")
                                                                                      : QStringLiteral("no"));
        return false;
    }
};

} // namespace

// A press reaches a widget when it went to it, or to a widget inside it that let it go on: not
// when a control below took it, nor when another window had it.
TEST(KeyPresses, LaPulsacionAlcanzaElPanelSiNadieDebajoLaTomo)
{
    const struct {
        const char* nombre;
        const char* pulsaEn;   // "boton", "toma", "panel", "otra": another window
        const char* sueltas;
    } casos[] = {
        {"en el botón, que la deja pasar", "boton", "alcanzada"},
        {"en el panel", "panel", "alcanzada"},
        {"tomada por un control del panel", "toma", "no"},
        {"en otra ventana", "otra", "no"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray pulsaEn(c.pulsaEn);
        VentanaTeclas otra;
        if (pulsaEn == "otra") {
            otra.activa();
            evento(QEvent::KeyPress);
            otra.hide();
        }
        VentanaPanel v;
        v.show();
        testing_support::giveKeyboard(&v);
        QWidget* foco = pulsaEn == "toma" ? v.toma : pulsaEn == "panel" ? v.panel : static_cast<QWidget*>(v.boton);
        foco->setFocus();
        QCoreApplication::processEvents();
        if (pulsaEn != "otra")
            evento(QEvent::KeyPress);
        // The release goes on from the control that has the focus.
        v.boton->setFocus();
        QCoreApplication::processEvents();
        evento(QEvent::KeyRelease);
        EXPECT_EQ(v.sueltas.join(u','), QString::fromLatin1(c.sueltas));
    }
}

// While a question shows, a key counts by when it was pressed against the key that opened it, on
// the window system's clock (its stamps wrap at 32 bits), however late the program gets to it; a
// key dropped is told.
TEST(KeyPresses, UnaTeclaCuentaPorCuandoSePulsoTrasLaQueAbrioLaPregunta)
{
    const qint64 pausa = platform::QuestionKeys::kSeenAfterMs;
    const qint64 vuelta = qint64(1) << 32;
    const struct {
        const char* nombre;
        qint64 abre;      // the stamp of the key that opens the question
        qint64 pulsa;     // the stamp of the key typed in it
        qint64 tarde;     // ms the program takes to get to that key
        bool cuenta;
    } casos[] = {
        {"a moment after, handled at once", 1000000, 1000100, 0, false},
        {"a moment after, handled late", 1000000, 1000100, 2000, false},
        {"the pause after", 1000000, 1000000 + pausa, 0, true},
        {"the pause after, handled late", 1000000, 1000000 + pausa, 2000, true},
        {"a moment after, the clock wrapping", vuelta - 100, 5, 0, false},
        {"the pause after, the clock wrapping", vuelta - 100, pausa - 100, 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        VentanaTeclas v;
        v.activa();
        QWindow* ventana = v.windowHandle();
        ASSERT_NE(ventana, nullptr);
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            testing_support::windowKeyEvent(ventana, tipo, Qt::Key_F2, Qt::NoModifier, QString(), false, c.abre);
        QCoreApplication::processEvents();
        const platform::QuestionKeys pregunta(platform::QuestionKeys::Kind::Entry);
        reloj.advance(c.tarde);
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            testing_support::windowKeyEvent(ventana, tipo, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), false,
                                            c.pulsa % vuelta);
        QCoreApplication::processEvents();
        EXPECT_EQ(v.caja->text(), c.cuenta ? "5" : "");
        EXPECT_EQ(contados.told(), c.cuenta ? 0 : 1);
    }
}
