#pragma once
#include <QString>
#include <vector>

#include "sales/Vales.h"

class QLabel;
class QLineEdit;
namespace platform {
class Grid;
}

// The voucher list shared by the voucher picker and the voucher search.
namespace ListaVales {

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
