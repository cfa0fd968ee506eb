/*
 * Passes a window's key presses and releases to handlers through an event filter on the whole
 * application, and builds the dialogs' accept and leave keys on it. The handler's result becomes
 * the filter's: true stops the event, false lets it go on.
 */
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
    // Key events also pass through objects that are not widgets, which are skipped here.
    // isAncestorOf is false across window borders, so keys typed in a child dialog do not reach
    // this window's handlers.
    if (!widget || (widget != m_ventana && !m_ventana->isAncestorOf(widget)))
        return false;
    const Manejador& manejador = pulsada ? m_alPulsar : m_alSoltar;
    return manejador && manejador(static_cast<QKeyEvent*>(evento));
}

} // namespace Basico

namespace Basico {

void teclasDialogo(QWidget* ventana, std::function<void()> acepta, std::function<void()> sale, bool enterAcepta)
{
    // No pointer is kept: the window is the filter's parent and deletes it.
    new TeclasVentana(ventana, [acepta = std::move(acepta), sale = std::move(sale), enterAcepta](QKeyEvent* tecla) {
        const int k = tecla->key();
        const bool aceptar = k == Qt::Key_F6 || (enterAcepta && (k == Qt::Key_Return || k == Qt::Key_Enter));
        if (aceptar && acepta) {
            acepta();
            return true;
        }
        if (k == Qt::Key_Escape && sale) {
            sale();
            return true;
        }
        return false;
    });
}

} // namespace Basico
