#pragma once
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Driving the windows of this area in tests.
namespace ventanas_test {

// A key pressed and released on a control, as the keyboard sends it.
inline void tecla(QWidget* destino, int key, const QString& texto = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(destino, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(destino, &release);
}

// Deletes the windows closed so far.
inline void borraCerradas()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs `accion` on the modal dialog once it is shown (looked for again at each turn of the
// event loop, since the window may let events run before it shows itself).
inline void enModal(std::function<void(QWidget*)> accion, int turnos = 50)
{
    QTimer::singleShot(0, [accion, turnos] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            accion(modal);
            return;
        }
        if (turnos > 0) {
            enModal(accion, turnos - 1);
            return;
        }
        ADD_FAILURE() << "no modal dialog shown";
    });
}

template <class T>
T* control(QWidget* padre, const QString& nombre)
{
    T* hallado = padre->findChild<T*>(nombre);
    EXPECT_NE(hallado, nullptr) << nombre.toStdString();
    return hallado;
}

} // namespace ventanas_test
