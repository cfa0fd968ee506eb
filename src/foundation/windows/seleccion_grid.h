#pragma once
#include "platform/windows/Grid.h"

namespace Basico {

// Keeps a grid's current and selected cells while code moves over its cells (to read their
// formats), and gives them back when it ends.
class Guarda_Seleccion_Grid {
public:
    explicit Guarda_Seleccion_Grid(platform::Grid& grid)
        : m_grid(grid)
        , m_row(grid.row())
        , m_col(grid.col())
        , m_rowSel(grid.rowSel())
        , m_colSel(grid.colSel())
    {
    }
    ~Guarda_Seleccion_Grid()
    {
        m_grid.setRow(m_row);
        m_grid.setCol(m_col);
        m_grid.setRowSel(m_rowSel);
        m_grid.setColSel(m_colSel);
    }
    Guarda_Seleccion_Grid(const Guarda_Seleccion_Grid&) = delete;
    Guarda_Seleccion_Grid& operator=(const Guarda_Seleccion_Grid&) = delete;

private:
    platform::Grid& m_grid;
    int m_row, m_col, m_rowSel, m_colSel;
};

} // namespace Basico
