#pragma once
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace Basico {

// The window sees key presses before its controls. The handler returns true when it acted on
// the key, which then goes no further; a key it ignores goes on to the control with the focus
// (and may come back to the handler as it travels up to the window, so the handler must act
// only on the keys it consumes).
class TeclasVentana : public QObject {
public:
    using Manejador = std::function<bool(QKeyEvent*)>;
    TeclasVentana(QWidget* ventana, Manejador alPulsar, Manejador alSoltar = {});
    ~TeclasVentana() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* m_ventana;
    Manejador m_alPulsar;
    Manejador m_alSoltar;
};

// The dialogs' keys: F6 accepts, Esc leaves and, with `enterAcepta`, Enter accepts too.
// An empty action leaves its key alone.
void teclasDialogo(QWidget* ventana, std::function<void()> acepta, std::function<void()> sale,
                   bool enterAcepta = false);

} // namespace Basico
