#pragma once
#include <QString>
#include <vector>

namespace platform {
class Database;
class Printer;
}

// Customer address labels on the printer, in millimetres.
namespace EtiquetasClientes {

// A row of the list: the customer's name and the number of labels as text.
struct Fila {
    QString Nombre, Cantidad;
};

// The label of `nombre` in cell (X, Y) (from 0) of labels `ancho` x `alto` mm: the name in bold
// wrapped to the label, the street, the postcode line, from 0.5 mm inside the cell.
void ImprimeEtiqueta(platform::Printer& impresora, platform::Database* ventas, const QString& nombre, int X, int Y,
                     int ancho, int alto);
// Prints the list with layout `tipo` (1 or 2) from row FilaIni and column ColumnaIni (from 1).
// False, after telling why, when the start lies outside the sheet.
bool Imprimir(const std::vector<Fila>& filas, int tipo, int FilaIni, int ColumnaIni);

} // namespace EtiquetasClientes
