#pragma once
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Settings files of a test's data folder, byte for byte; keys sent to a window's controls.
namespace testing_support {

inline void escribeBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichero.write(bytes);
}

// The file's bytes; "<sin fichero>" when it does not exist.
inline QByteArray leeBytes(const QString& ruta)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return "<sin fichero>";
    return fichero.readAll();
}

// One key event (a press or a release) sent to a control.
inline void tecla(QWidget* control, QEvent::Type tipo, int codigo)
{
    QKeyEvent evento(tipo, codigo, Qt::NoModifier);
    QApplication::sendEvent(control, &evento);
}

// A key pressed and released on a control.
inline void pulsa(QWidget* control, int codigo)
{
    tecla(control, QEvent::KeyPress, codigo);
    tecla(control, QEvent::KeyRelease, codigo);
}

} // namespace testing_support
