#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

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

// While a question shows, keys count by who typed them, told by their own time stamps on the window
// system's clock (which wraps at 32 bits), however late the program gets to them: a person's keys
// reach it in order however soon after the key that opened it, found queued as it is made or not;
// a burst (keys under 30 ms apart: a scanner's) is dropped whole, Enter included, and told once.
TEST(KeyPresses, UnaTeclaCuentaPorQuienLaPulso)
{
    const qint64 vuelta = qint64(1) << 32;
    struct Tecla {
        qint64 tras;     // ms after the key that opens the question
        QString texto;   // "\r": Enter
        qint64 suelta;   // ms from its press to its release
    };
    // A scanner's keys: a press every 3 ms, each let go 1 ms after it, and Enter.
    const auto lectura = [](qint64 tras, const QString& codigo) {
        std::vector<Tecla> t;
        for (const QChar c : codigo + QStringLiteral("\r"))
            t.push_back({tras + 3 * qint64(t.size()), QString(c), 1});
        return t;
    };
    const auto mas = [](std::vector<Tecla> a, const std::vector<Tecla>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* nombre;
        qint64 abre;                // the stamp of the key that opens it
        std::vector<Tecla> teclas;
        qint64 tarde;               // ms the program takes to get to each event
        bool cola;                  // all found queued as it is made
        const char* caja;
        int contados;
    } casos[] = {
        {"a person's key a moment after", 1000000, {{100, "5", 80}}, 0, false, "5", 0},
        {"a person's key a moment after, handled late", 1000000, {{100, "5", 80}}, 2000, false, "5", 0},
        {"a person's key, the clock wrapping", vuelta - 100, {{100, "5", 80}}, 0, false, "5", 0},
        {"a person's 15 and Enter, quick", 1000000, {{100, "1", 80}, {250, "5", 80}, {400, "\r", 80}}, 300, false,
         "15", 0},
        {"a person's 15, found queued", 1000000, {{100, "1", 80}, {250, "5", 80}}, 0, true, "15", 0},
        {"a key in one burst with the key that opened it", 1000000, {{5, "5", 1}}, 0, false, "", 1},
        {"a scan a moment after", 1000000, lectura(5, "10015"), 0, false, "", 1},
        {"a scan later, handled late", 1000000, lectura(1500, "8412345678905"), 300, false, "", 1},
        {"a scan later, the clock wrapping", vuelta - 100, lectura(700, "10015"), 0, false, "", 1},
        {"a scan, found queued", 1000000, lectura(150, "10015"), 300, true, "", 1},
        {"a person's key, then a scan", 1000000, mas({{100, "7", 80}}, lectura(600, "10015")), 300, false, "7", 1},
        {"a scan right after a person's key", 1000000, mas({{100, "7", 10}}, lectura(150, "10015")), 0, false, "7",
         1},
        {"two scans", 1000000, mas(lectura(400, "10015"), lectura(1500, "10015")), 0, false, "", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        VentanaTeclas v;
        v.activa();
        QWindow* ventana = v.windowHandle();
        ASSERT_NE(ventana, nullptr);
        reloj.advance(c.abre - reloj.now());
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            testing_support::windowKeyEvent(ventana, tipo, Qt::Key_F2, Qt::NoModifier, QString(), false, c.abre % vuelta);
        QCoreApplication::processEvents();
        // Each press and release at its time, in order.
        struct Evento {
            qint64 cuando;
            QEvent::Type tipo;
            int tecla;
            QString texto;
        };
        std::vector<Evento> eventos;
        for (const Tecla& t : c.teclas) {
            const int tecla = t.texto == "\r" ? int(Qt::Key_Return) : Qt::Key_0 + t.texto.at(0).digitValue();
            eventos.push_back({c.abre + t.tras, QEvent::KeyPress, tecla, t.texto});
            eventos.push_back({c.abre + t.tras + t.suelta, QEvent::KeyRelease, tecla, t.texto});
        }
        std::stable_sort(eventos.begin(), eventos.end(), [](const Evento& a, const Evento& b) { return a.cuando < b.cuando; });
        std::optional<platform::QuestionKeys> pregunta;
        if (!c.cola)
            pregunta.emplace(platform::QuestionKeys::Kind::Entry);
        for (const Evento& e : eventos) {
            if (c.cola) {
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    ventana, ulong(e.cuando % vuelta), e.tipo, e.tecla, Qt::NoModifier, e.texto);
                continue;
            }
            if (reloj.now() < e.cuando + c.tarde)
                reloj.advance(e.cuando + c.tarde - reloj.now());
            testing_support::windowKeyEvent(ventana, e.tipo, e.tecla, Qt::NoModifier, e.texto, false, e.cuando % vuelta);
        }
        if (c.cola) {
            reloj.advance(eventos.back().cuando + c.tarde - reloj.now());
            pregunta.emplace(platform::QuestionKeys::Kind::Entry);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(v.caja->text(), c.caja);
        EXPECT_EQ(contados.told(), c.contados);
    }
}

// Keys made for a window a question blocks (the question shown, the keyboard not given to it yet)
// reach the question, judged as every key: a person's in order, a scan dropped and told once.
// Keys made for a question that is gone by the time the program gets to them reach the window
// with the keyboard then.
TEST(KeyPresses, UnaTeclaParaUnaVentanaBloqueadaOIdaNoSePierde)
{
    const struct {
        const char* nombre;
        bool ida;           // made for a question closed before they are handled
        bool lector;        // a scanner's keys (3 ms apart), else a person's (150 ms)
        const char* abajo;  // the box of the window below then
        const char* arriba; // the question's box
        int contados;
    } casos[] = {
        {"a person's keys to the window below", false, false, "", "15", 0},
        {"a scan to the window below", false, true, "", "", 1},
        {"a person's keys to a question gone", true, false, "15", "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testing_support::KeyClockForTest reloj;
        testing_support::DropsToldForTest contados;
        VentanaTeclas abajo;
        abajo.activa();
        auto arriba = std::make_unique<QWidget>(&abajo, Qt::Dialog);
        arriba->setWindowModality(Qt::ApplicationModal);
        auto* caja = new QLineEdit(arriba.get());
        std::optional<platform::QuestionKeys> pregunta;
        pregunta.emplace(platform::QuestionKeys::Kind::Entry);
        arriba->show();
        caja->setFocus();
        QWindow* destino = c.ida ? arriba->windowHandle() : abajo.windowHandle();
        ASSERT_NE(destino, nullptr);
        const qint64 hueco = c.lector ? 3 : 150;
        qint64 cuando = reloj.now() + 200;
        for (const QChar t : QStringLiteral("15")) {
            for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    destino, ulong(cuando + (tipo == QEvent::KeyRelease ? (c.lector ? 1 : 80) : 0)), tipo,
                    Qt::Key_0 + t.digitValue(),
                    Qt::NoModifier, QString(t));
            cuando += hueco;
        }
        reloj.advance(cuando + 300 - reloj.now());
        QString dentro;
        if (c.ida) {
            pregunta.reset();
            arriba.reset();
            abajo.activa();
        }
        QCoreApplication::processEvents();
        reloj.advance(1000);
        QCoreApplication::processEvents();
        if (!c.ida)
            dentro = caja->text();
        EXPECT_EQ(abajo.caja->text(), c.abajo);
        EXPECT_EQ(dentro, c.arriba);
        EXPECT_EQ(contados.told(), c.contados);
    }
}
