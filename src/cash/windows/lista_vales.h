#pragma once
#include <QString>
#include <vector>

#include "sales/Vales.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace platform {
class Grid;
}

// The voucher list shared by the voucher picker and the voucher search.
namespace ListaVales {

// A date box with its label and calendar button at (fila, col) of `r`.
QLineEdit* Caja_Fecha(QWidget* ventana, QGridLayout* r, const char* nombre, const char* calendario, const QString& etiqueta,
                      int fila, int col);
// The customer row at `fila`, the list under it and the footer with the count and the total
// below, where the window adds its buttons.
struct Controles {
    QComboBox* cmbCliente = nullptr;
    QPushButton* Command4 = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblTotal = nullptr;
    QHBoxLayout* pie = nullptr;
};
Controles Construye(QWidget* ventana, QGridLayout* r, int fila);

// One header row and seven columns; `Rec` is the caption of the redemption date column.
void Prepara_Grid(platform::Grid& Grid, const QString& Rec);
// A box that holds no date gets its default: the first of the month, today.
void Fechas_Defecto(QLineEdit* Inicio, QLineEdit* Fin);
// The date of a box; invalid when it holds none.
QDate Fecha(const QLineEdit* caja);
// The list into the grid (row r + 1 is filas[r]) and the two labels; files that could not be
// read are told.
void Muestra(platform::Grid& Grid, const Vales::Lista& lista, QLabel* Unidades, QLabel* Total);

} // namespace ListaVales
