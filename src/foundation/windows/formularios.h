#pragma once
#include <QString>

#include <QPoint>
#include <QSize>

class QIcon;
class QRect;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QWidget;

namespace Basico {

// The main window (MDIPrinc) when it exists, else nullptr.
QWidget* ventanaPrincipal();
// The window a dialog opened now belongs to, and gives the keyboard back to when it closes: the
// modal window open, else the active window (the till, a window of its own), else the main window.
QWidget* ventanaDialogos();
// The main window's inner area, else nullptr.
QMdiArea* areaPrincipal();

// Places a window in the middle of the main window's inner area (of the screen when there is
// no main window); never above or left of the area's corner.
void Centra_Formulario(QWidget* ventana);

// The frame of a window shown inside the main window's inner area, else nullptr.
QMdiSubWindow* Subventana(QWidget* ventana);
// Makes a window just shown inside the inner area lie whole in it: its frame takes the size the
// window asked for (`deseado`) where it fits, else the area's; a window whose layout needs more
// than that scrolls inside its frame. Nothing while the area is not on screen. A frame left
// filling the area goes on filling it (Sigue_Area).
void Encaja_En_Area(QWidget* ventana, const QSize& deseado);
// The width of the frame that shows its whole title in its title bar (its own width when it
// does already). Encaja_En_Area widens a frame to it where the area is wide enough.
int Ancho_Titulo_Entero(const QMdiSubWindow* sub);
// From now on, whenever the inner area changes size while the frame fills it, the frame takes
// the area's new size (a frame moved or sized apart stays as it is).
void Sigue_Area(QMdiSubWindow* sub);
// Scrolls the window that holds `control` until the control is in sight.
void Muestra_Control(QWidget* control);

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
