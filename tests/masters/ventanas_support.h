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

// Runs `accion` on the modal dialog once it is shown.
inline void enModal(std::function<void(QWidget*)> accion)
{
    QTimer::singleShot(0, [accion] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            accion(modal);
            return;
        }
        ADD_FAILURE() << "no modal dialog shown";
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialogo = qobject_cast<QDialog*>(w); dialogo && dialogo->isVisible())
                dialogo->reject();
        }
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
