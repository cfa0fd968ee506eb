/*
 * Decides which of the five totals columns are shown and where each one starts; the second
 * function takes flags in the form the first returns.
 */
#include "documents/Panel_Totales.h"

#include "documents/ConfImp.h"

namespace Universal {

std::array<bool, 5> Columnas_Visibles(const std::function<QString(int)>& Entrada)
{
    std::array<bool, 5> v{};
    for (int i = 0; i < 5; ++i)
        v[size_t(i)] = i == Col_Total || ConfImp::Entero(Entrada(ConfImp::Elemento_Linea(Entrada, 73 + 3 * i))) == 0;
    return v;
}

std::array<double, 5> Izquierdas_Columnas(const std::array<bool, 5>& Visibles, const std::array<double, 5>& Avances,
                                           double Ancho_Panel, double Margen)
{
    std::array<double, 5> izq{};
    double x = 0;
    for (size_t i = 0; i < 5; ++i) {
        izq[i] = x;
        if (Visibles[i])
            x += Avances[i];
    }
    // Advances of 100, column 1 hidden, panel 500, margin 10: x = 400, d = 90, lefts 90, 190, 190,
    // 290, 390.
    const double d = Ancho_Panel - x - Margen;
    for (double& l : izq)
        l += d;
    return izq;
}

} // namespace Universal
