#pragma once
#include <QString>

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

// Shows a window inside the main window's inner area (on its own without a main window).
void muestraEnPrincipal(QWidget* ventana);
// Closes a window, with its frame when it is shown inside the main window.
void cierraFormulario(QWidget* ventana);

// The picture buttons of the dialogs: "Aceptar (F6)" with a green tick, "Salir (Esc)" with a
// red cross. They take no part in Enter: the windows handle their own keys.
QPushButton* botonAceptar(QWidget* padre, const QString& nombre,
                          const QString& texto = QStringLiteral("Aceptar (F6)"));
QPushButton* botonSalir(QWidget* padre, const QString& nombre,
                        const QString& texto = QStringLiteral("Salir (Esc)"));
// Any other picture button.
QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto,
                         int iconoEstandar);

} // namespace Basico
