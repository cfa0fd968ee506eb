#pragma once
#include <QString>
#include <array>
#include <functional>

// The totals row of the document editor: which of its five columns (base, VAT, surcharge,
// withholding, total) the document type's print layout shows, and where each starts.
namespace Universal {

enum Columna_Totales { Col_Base = 0, Col_Iva, Col_Recargo, Col_Retencion, Col_Total };

// The "do not show" marks of the layout's totals block: with N(k) the leading number of entry
// k (0 when none), the block starts at b = N(7) + N(52 + N(7)) and column i is hidden when
// N(b + 73 + 3 i) is not 0. The total is always shown: a document never hides what it costs.
std::array<bool, 5> Columnas_Visibles(const std::function<QString(int)>& Entrada);

// The left of each column: the shown ones one after the other by their advance, the whole row
// then moved right to end `Margen` short of the panel's width. A hidden column keeps the left
// the running position had at its turn (moved as well).
std::array<double, 5> Izquierdas_Columnas(const std::array<bool, 5>& Visibles, const std::array<double, 5>& Avances,
                                           double Ancho_Panel, double Margen);

} // namespace Universal
