#pragma once
#include <QObject>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces shared by the start-up, login and password windows.
namespace Ventanas {

// The window sees the keys before its controls: `pulsar` and `soltar` get every key press and
// release of the window and its controls, with the control it was sent to; a handler returns
// true for a key it takes, which then goes no further. A key it does not take may reach it again
// on its way up to the window.
class FiltroTeclas : public QObject {
public:
    using Manejador = std::function<bool(QObject* control, QKeyEvent*)>;
    FiltroTeclas(QWidget* ventana, Manejador pulsar, Manejador soltar);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Manejador m_pulsar;
    Manejador m_soltar;
};

// Enter on the main keyboard or the keypad.
bool esIntro(const QKeyEvent* evento);

// Enter or F6 released anywhere in the window runs `acepta`, Esc released runs `sale`; the
// presses of these keys go no further.
void teclasAlSoltar(QWidget* ventana, std::function<void()> acepta, std::function<void()> sale);

// The default mouse pointer back (an opener may have set the hourglass).
void restauraPuntero();

// A picture button that takes no part in Enter (the windows handle their own keys).
QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto, QStyle::StandardPixmap imagen);

// A caption named `nombre`; its "&" key leads to `control` when given.
QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto, QWidget* control = nullptr);
// A text box that shows "*" for every character typed.
QLineEdit* cajaPassword(QWidget* padre, const QString& nombre);

// Lays out a small window: one row per caption and control (a row without control takes the
// whole width), then the buttons on the right and `izquierda`, when given, on the left.
void disponeFilas(QWidget* ventana, const std::vector<std::pair<QWidget*, QWidget*>>& filas,
                  std::initializer_list<QWidget*> botones, QWidget* izquierda = nullptr);

} // namespace Ventanas
