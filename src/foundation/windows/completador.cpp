#include "foundation/windows/completador.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringListModel>

#include "foundation/completado.h"

namespace Basico {

namespace {

// A press outside the open list closes it and goes on to the widget under the pointer, which
// takes the focus as if the list had not been there (the completer alone would keep that press).
// Installed after the completer's own filter, so it sees the press first.
class ClicFueraDeLaLista final : public QObject {
public:
    ClicFueraDeLaLista(QWidget* lista, QWidget* caja)
        : QObject(lista), m_caja(caja)
    {
        // (Qt's own replay of that press would make it two)
        lista->setAttribute(Qt::WA_NoMouseReplay);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        auto* lista = static_cast<QWidget*>(watched);
        auto* raton = static_cast<QMouseEvent*>(event);
        const QPoint global = raton->globalPosition().toPoint();
        if (!lista->isVisible() || lista->rect().contains(lista->mapFromGlobal(global)))
            return false;
        lista->hide();
        QWidget* destino = QApplication::widgetAt(global);
        if (!destino) {
            // (the box's own window, when the system names no window there)
            QWidget* ventana = m_caja->window();
            const QPoint enVentana = ventana->mapFromGlobal(global);
            if (ventana->isVisible() && ventana->rect().contains(enVentana))
                destino = ventana->childAt(enVentana);
        }
        if (!destino || !destino->isEnabled())
            return true;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != destino->window()
            && !modal->isAncestorOf(destino))
            return true;
        // The focus a click gives, as the window system's own press would give it.
        for (QWidget* w = destino; w; w = w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
            if (w->isWindow())
                break;
        }
        const QPointF local = destino->mapFromGlobal(raton->globalPosition());
        const QPointF ventana = destino->window()->mapFromGlobal(raton->globalPosition());
        QMouseEvent pulsacion(QEvent::MouseButtonPress, local, ventana, raton->globalPosition(),
                              raton->button(), raton->buttons(), raton->modifiers(), raton->pointingDevice());
        pulsacion.setTimestamp(raton->timestamp());   // pressed when the person pressed
        QApplication::sendEvent(destino, &pulsacion);
        return true;
    }

private:
    QWidget* m_caja;
};

} // namespace

void Completa_Al_Teclear(QComboBox* caja, std::function<QStringList(const QString&)> valores)
{
    if (!caja->lineEdit())
        return;
    auto* modelo = new QStringListModel(caja);
    auto* completador = new QCompleter(modelo, caja);
    // The values come filtered by the database's own comparison (accents ignored), so the
    // completer shows them as they are.
    completador->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completador->setCaseSensitivity(Qt::CaseInsensitive);
    completador->setMaxVisibleItems(12);
    caja->setCompleter(completador);
    completador->popup()->installEventFilter(new ClicFueraDeLaLista(completador->popup(), caja));
    QObject::connect(caja->lineEdit(), &QLineEdit::textEdited, completador,
                     [modelo, completador, valores = std::move(valores)](const QString& texto) {
                         const QStringList lista = valores(texto);
                         modelo->setStringList(lista);
                         if (lista.isEmpty())
                             completador->popup()->hide();
                         else
                             completador->complete();
                     });
}

void Completa_Conceptos_Articulos(QComboBox* caja)
{
    Completa_Al_Teclear(caja, [](const QString& texto) {
        return Empiezan_Por(QStringLiteral("Arts"), QStringLiteral("Concepto"), texto);
    });
}

void Completa_Codigos_Articulos(QComboBox* caja)
{
    Completa_Al_Teclear(caja, [](const QString& texto) {
        return Empiezan_Por(QStringLiteral("Arts"), QStringLiteral("CBarras"), texto);
    });
}

} // namespace Basico
