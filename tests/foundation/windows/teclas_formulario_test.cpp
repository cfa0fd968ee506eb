// A window's keys act in that window alone, each key pressed and released as the keyboard gives
// them: a key bound to a release runs only on the release of a press the window took, and Escape
// closes a window of the main area only when its own press reached the window's frame.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "foundation/windows/form_support.h"

using testing_support::giveKeyboard;
using testing_support::keyboardEvent;
using testing_support::keyboardKey;

namespace {

// A window with a box that has the keyboard when the window has it.
std::unique_ptr<QWidget> ventanaConCaja(QWidget* padre = nullptr)
{
    auto w = std::make_unique<QWidget>(padre, padre ? Qt::Dialog : Qt::Window);
    auto* caja = new QLineEdit(w.get());
    w->setFocusProxy(caja);
    w->resize(200, 60);
    return w;
}

void daTeclado(QWidget* w)
{
    w->show();
    giveKeyboard(w);
    w->setFocus();
    QCoreApplication::processEvents();
}

} // namespace

// F6 bound to its release in window A, which has a dialog of its own (H) made with it; B is
// another window. Each step gives the keyboard to a window and sends it F6's press (+) or
// release (-).
TEST(TeclasFormulario, LaSueltaActuaSoloSiLaVentanaTomoLaPulsacion)
{
    const struct {
        const char* nombre;
        const char* pasos;
        int acciones;
    } casos[] = {
        {"pulsada y soltada en A", "A+ A-", 1},
        {"pulsada en B, soltada en A", "B+ A-", 0},
        {"pulsada en A y soltada en B; luego pulsada en B y soltada en A", "A+ B- B+ A-", 0},
        {"pulsada en el diálogo de A, soltada en A", "H+ A-", 0},
        {"pulsada y soltada en el diálogo de A", "H+ H-", 0},
        {"pulsada en el diálogo de A, soltada en A, luego pulsada y soltada en A", "H+ A- A+ A-", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto a = ventanaConCaja();
        auto h = ventanaConCaja(a.get());
        auto b = ventanaConCaja();
        int acciones = 0;
        auto* teclas = new form_support::FormKeys(a.get());
        teclas->onRelease(Qt::Key_F6, [&acciones] { ++acciones; });
        for (const QString& paso : QString::fromLatin1(c.pasos).split(u' ')) {
            QWidget* w = paso[0] == u'A' ? a.get() : paso[0] == u'B' ? b.get() : h.get();
            daTeclado(w);
            keyboardEvent(paso[1] == u'+' ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_F6);
        }
        EXPECT_EQ(acciones, c.acciones);
    }
}

// Escape in a window of the main area: it closes the window when its press reached the frame
// (no control took it), not when a control took it nor when it closed a dialog over the window.
TEST(TeclasFormulario, EscapeCierraLaVentanaDelAreaSoloConSuPulsacion)
{
    const struct {
        const char* nombre;
        const char* foco;   // "boton"; "toma": a control taking Escape; "marco": the frame itself; "dialogo": a dialog over it
        bool cerrada;
    } casos[] = {
        {"en un botón", "boton", true},
        {"en el marco", "marco", true},
        {"tomado por un control", "toma", false},
        {"que cerró un diálogo encima", "dialogo", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray foco(c.foco);
        QMainWindow principal;
        auto* area = new QMdiArea(&principal);
        principal.setCentralWidget(area);
        principal.resize(800, 600);
        principal.show();
        giveKeyboard(&principal);
        auto* form = new QWidget;
        auto* capas = new QVBoxLayout(form);
        auto* boton = new QPushButton(form);
        auto* toma = new testing_support::ButtonTakingPress(Qt::Key_Escape, form);
        if (foco != "marco") {
            capas->addWidget(boton);
            capas->addWidget(toma);
        } else {
            boton->hide();
            toma->hide();
        }
        form_support::showForm(form, area);
        QPointer<QMdiSubWindow> marco = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(marco);
        QCoreApplication::processEvents();
        if (foco == "boton")
            boton->setFocus();
        else if (foco == "toma")
            toma->setFocus();
        else if (foco == "marco")
            marco->setFocus();
        if (foco == "dialogo") {
            boton->setFocus();
            QDialog encima(&principal);
            encima.show();
            giveKeyboard(&encima);
            keyboardKey(Qt::Key_Escape);
            EXPECT_FALSE(encima.isVisible());
        } else {
            keyboardKey(Qt::Key_Escape);
        }
        testing_support::flushDeletes();
        EXPECT_EQ(!marco || !marco->isVisible(), c.cerrada);
    }
}
