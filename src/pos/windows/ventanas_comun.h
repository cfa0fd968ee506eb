#pragma once
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class Grid;
}

// Small pieces the till's search and list windows share.
namespace VentanasPos {

// Controls of a search window, each a child of `padre` with its object name: a text box; a
// list (an editable one keeps what is typed out of its items); a button that is never the
// default one.
QLineEdit* Caja_Texto(QWidget* padre, const char* nombre);
QComboBox* Lista(QWidget* padre, const char* nombre, bool editable = true);
QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto);
// A caption whose access key takes the focus to `control`.
QLabel* Etiqueta(QWidget* padre, const QString& texto, QWidget* control);

// A search window's grid of `Filas` rows and `Columnas` columns, the first of each fixed, the
// selection in blue on light yellow.
void Prepara_Rejilla(platform::Grid& Grid, int Filas, int Columnas);

// Starts a printed list on the chosen printer: twips, Courier New 10 in bold and the first
// page's heading. Gives the page heading without its number ("Vendaro - <Ventana> - <today> -
// Pág. "), for the pages after.
QString Empieza_Lista_Impresa(const QString& Ventana);

// Exports the grid as a list when the user may export, else tells that they may not.
void Exporta_Grid(platform::Grid& Grid);

} // namespace VentanasPos
