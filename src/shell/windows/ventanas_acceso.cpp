#include "shell/windows/ventanas_acceso.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace Ventanas {

FiltroTeclas::FiltroTeclas(QWidget* ventana, Manejador pulsar, Manejador soltar)
    : QObject(ventana)
    , m_pulsar(std::move(pulsar))
    , m_soltar(std::move(soltar))
{
    ventana->installEventFilter(this);
    for (QWidget* control : ventana->findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && m_pulsar)
        return m_pulsar(objeto, static_cast<QKeyEvent*>(evento));
    if (evento->type() == QEvent::KeyRelease && m_soltar)
        return m_soltar(objeto, static_cast<QKeyEvent*>(evento));
    return QObject::eventFilter(objeto, evento);
}

bool esIntro(const QKeyEvent* evento)
{
    return evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
}

void teclasAlSoltar(QWidget* ventana, std::function<void()> acepta, std::function<void()> sale)
{
    const auto propia = [](QObject*, const QKeyEvent* t) {
        return esIntro(t) || t->key() == Qt::Key_F6 || t->key() == Qt::Key_Escape;
    };
    new FiltroTeclas(ventana, propia, [=](QObject* control, QKeyEvent* tecla) {
        if (!propia(control, tecla))
            return false;
        if (tecla->key() == Qt::Key_Escape)
            sale();
        else
            acepta();
        return true;
    });
}

void restauraPuntero()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto, QStyle::StandardPixmap imagen)
{
    auto* b = new QPushButton(padre->style()->standardIcon(imagen), texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace Ventanas
