#pragma once
#include <QString>

#include <QPoint>
#include <QSize>

class QIcon;
class QRect;
class QMdiArea;
class QPushButton;
class QWidget;

namespace Basico {

// The main window (MDIPrinc) when it exists, else nullptr.
QWidget* ventanaPrincipal();
// The main window's inner area, else nullptr.
QMdiArea* areaPrincipal();

// Places a window in the middle of the main window's inner area (of the screen when there is
// no main window); never above or left of the area's corner.
void Centra_Formulario(QWidget* ventana);

// Top-left corner of a window of size `ventana` on a screen of size `pantalla`: centred across,
// at one third of the free height, never above or left of the screen's edge.
QPoint Posicion_Centrada_Alto(const QSize& pantalla, const QSize& ventana);
// Places a window so on its screen; the second form takes the screen's rectangle.
void Centra_En_Pantalla_Alto(QWidget* ventana);
void Centra_En_Pantalla_Alto(QWidget* ventana, const QRect& pantalla);

// A picture button (the accept and exit buttons are form_support's). It takes no part in
// Enter: the windows handle their own keys.
QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto, const QIcon& icono);
// The same with one of the style's standard icons.
QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto,
                         int iconoEstandar);

} // namespace Basico
