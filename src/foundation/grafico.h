#pragma once
#include <QString>
#include <vector>

// The measures of the line chart of grid columns (Dibuja_Grafico, foundation/windows/grafico.h).
namespace Basico {

// The column numbers of a list such as "3", "2-2" or "1-4-5": pieces between dashes read as
// numbers (their leading number) and rounded to the nearest whole (halves to even); empty
// pieces are skipped, a column may come more than once.
std::vector<int> Columnas_Grafico(const QString& Lista);

// The value a cell is charted at: the number of a cell that is one as the lists show them
// ("12,50" 12.5, "1.234,56" 1234.56, Valor_Numero); else the text's leading number, read with a
// decimal point ("12 uds" 12); 0 when it starts with none.
double Valor_Grafico(const QString& Texto);

// A segment of the chart, in the picture's scale (y grows downwards): the line of series
// `Serie` reaching the point of its value number `Punto` (from 0). A series' first point is a
// segment of no length, so that a series of one value still shows.
struct Trazo_Grafico {
    int Serie = 0;
    int Punto = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The segments of one line per series over a picture `Ancho` by `Alto`: the values spread evenly
// across the width (the first at the left edge, the last at the right edge), scaled so that the
// largest value of all reaches nine tenths of the height; 0 lies on the bottom edge, negative
// values below it. Without a positive value every line lies on the bottom edge; a single value
// per series stands at the left edge.
std::vector<Trazo_Grafico> Trazos_Grafico(const std::vector<std::vector<double>>& Series, double Ancho,
                                          double Alto);

} // namespace Basico
