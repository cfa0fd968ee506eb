#pragma once
#include <QString>
#include <array>
#include <functional>

// The totals row of the document editor: which of its five columns (base, VAT, surcharge,
// withholding, total) the document type's print layout shows, and where each starts.
namespace Universal {

enum Columna_Totales { Col_Base = 0, Col_Iva, Col_Recargo, Col_Retencion, Col_Total };

// The "do not show" marks of the layout's totals block (lines 73, 76, 79, 82, 85 found by
// ConfImp::Elemento_Linea): column i is hidden when its mark is not 0. The total is always shown: a document never hides what it costs.
std::array<bool, 5> Columnas_Visibles(const std::function<QString(int)>& Entrada);

// The left of each column: the shown ones one after the other by their advance, the whole row
// then moved right to end `Margen` short of the panel's width. A hidden column keeps the left
// the running position had at its turn (moved as well).
std::array<double, 5> Izquierdas_Columnas(const std::array<bool, 5>& Visibles, const std::array<double, 5>& Avances,
                                           double Ancho_Panel, double Margen);

} // namespace Universal
