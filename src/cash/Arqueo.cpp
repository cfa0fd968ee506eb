#include "cash/Arqueo.h"

#include <cmath>

#include "foundation/numero_tecleado.h"

namespace Arqueo {

const std::vector<int>& Billetes()
{
    static const std::vector<int> b {500, 1000, 2000, 5000, 10000, 20000, 50000};
    return b;
}

const std::vector<int>& Monedas()
{
    static const std::vector<int> m {1, 2, 5, 10, 20, 50, 100, 200};
    return m;
}

double Cuenta(const QString& Texto)
{
    return Basico::Numero_Tecleado(Texto);
}

qint64 Total_Arqueo(const std::vector<Pieza>& Piezas)
{
    qint64 total = 0;
    for (const Pieza& p : Piezas)
        total += std::llround(Cuenta(p.Cuenta) * p.Valor);
    return total;
}

} // namespace Arqueo
