#pragma once
#include <QString>

class QIcon;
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

// A picture button (the accept and exit buttons are form_support's). It takes no part in
// Enter: the windows handle their own keys.
QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto, const QIcon& icono);
// The same with one of the style's standard icons.
QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto,
                         int iconoEstandar);

} // namespace Basico
