#include "foundation/windows/teclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Basico {

TeclasVentana::TeclasVentana(QWidget* ventana, Manejador alPulsar, Manejador alSoltar)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_alPulsar(std::move(alPulsar))
    , m_alSoltar(std::move(alSoltar))
{
    qApp->installEventFilter(this);
}

TeclasVentana::~TeclasVentana()
{
    qApp->removeEventFilter(this);
}

bool TeclasVentana::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool pulsada = evento->type() == QEvent::KeyPress;
    if (!pulsada && evento->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(objeto);
    if (!widget || (widget != m_ventana && !m_ventana->isAncestorOf(widget)))
        return false;
    const Manejador& manejador = pulsada ? m_alPulsar : m_alSoltar;
    return manejador && manejador(static_cast<QKeyEvent*>(evento));
}

} // namespace Basico
