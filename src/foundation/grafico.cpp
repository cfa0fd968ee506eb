/*
 * Turns grid cells into the line segments of a chart. Columnas_Grafico picks the columns,
 * Valor_Grafico gives each cell's value and Trazos_Grafico scales the values to the picture. They
 * share no state.
 */
#include "foundation/grafico.h"

#include <algorithm>
#include <cmath>

#include "foundation/exportacion.h"
#include "platform/files.h"

namespace Basico {

std::vector<int> Columnas_Grafico(const QString& Lista)
{
    std::vector<int> columnas;
    for (const QString& trozo : Lista.split(QLatin1Char('-'), Qt::SkipEmptyParts))
        columnas.push_back(int(std::nearbyint(platform::textValue(trozo))));
    return columnas;
}

double Valor_Grafico(const QString& Texto)
{
    // Tried first because the plain reading stops at a decimal comma: "12,50" would give 12.
    if (const auto numero = Valor_Numero(Texto))
        return *numero;
    return platform::textValue(Texto);
}

std::vector<Trazo_Grafico> Trazos_Grafico(const std::vector<std::vector<double>>& Series, double Ancho,
                                          double Alto)
{
    double maximo = 0;
    for (const auto& serie : Series)
        for (double v : serie)
            maximo = std::max(maximo, v);
    // With Alto 100 and a largest value of 50 the factor is 1.8, so 50 is drawn at y 10.
    const double factor = maximo > 0 ? (Alto - Alto / 10) / maximo : 0;
    std::vector<Trazo_Grafico> trazos;
    for (int s = 0; s < int(Series.size()); ++s) {
        const auto& serie = Series[s];
        // Three values over a width of 200 stand 100 apart; a single value would divide by zero.
        const double paso = serie.size() > 1 ? Ancho / double(serie.size() - 1) : 0;
        for (int p = 0; p < int(serie.size()); ++p) {
            Trazo_Grafico t;
            t.Serie = s;
            t.Punto = p;
            t.X2 = paso * p;
            t.Y2 = Alto - serie[p] * factor;
            t.X1 = p > 0 ? paso * (p - 1) : t.X2;
            t.Y1 = p > 0 ? Alto - serie[p - 1] * factor : t.Y2;
            trazos.push_back(t);
        }
    }
    return trazos;
}

} // namespace Basico
