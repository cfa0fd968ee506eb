#pragma once
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

// Small pieces shared by the login and password windows.
namespace Ventanas {

// A caption named `nombre`; its "&" key leads to `control` when given.
QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto, QWidget* control = nullptr);
// A text box that shows "*" for every character typed.
QLineEdit* cajaPassword(QWidget* padre, const QString& nombre);

// Lays out a small window: one row per caption and control (a row without control takes the
// whole width), then the buttons on the right and `izquierda`, when given, on the left.
void disponeFilas(QWidget* ventana, const std::vector<std::pair<QWidget*, QWidget*>>& filas,
                  std::initializer_list<QWidget*> botones, QWidget* izquierda = nullptr);

// The default mouse pointer back (an opener may have set the hourglass).
void restauraPuntero();

} // namespace Ventanas
