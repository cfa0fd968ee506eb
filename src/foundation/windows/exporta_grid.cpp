/*
 * Turns the grid's visible columns into a plain table of texts, which both exports hand to the
 * table-based functions of foundation/exportacion.h.
 */
#include "foundation/windows/exporta_grid.h"

#include "platform/windows/Grid.h"

namespace Basico {

Tabla_Exportacion Celdas_Grid(const platform::Grid& Grid, bool Ocultas)
{
    // Visible column numbers are gathered once, so every row gets the same cells in the same
    // order.
    std::vector<int> columnas;
    for (int c = 0; c < Grid.cols(); ++c)
        if (Grid.colWidth(c) > 0)
            columnas.push_back(c);
    Tabla_Exportacion tabla;
    for (int r = 0; r < Grid.rows(); ++r) {
        if (!Ocultas && Grid.rowHeight(r) <= 0)
            continue;
        QStringList fila;
        for (int c : columnas)
            fila << Grid.textMatrix(r, c);
        tabla.push_back(fila);
    }
    return tabla;
}

Resultado_Libro Exporta_Excel(const platform::Grid& Grid, int Decimales)
{
    return Exporta_Libro(Celdas_Grid(Grid, true), Decimales);
}

bool Exporta_CSV(const QString& Titulo, const platform::Grid& Grid, QString& Fichero)
{
    // The table argument selects the other overload, so this does not call itself.
    return Exporta_CSV(Titulo, Celdas_Grid(Grid, false), Fichero);
}

} // namespace Basico
