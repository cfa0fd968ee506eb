/*
 * Sums a cash count in whole cents: Total_Arqueo reads each box's text through Cuenta, and one
 * unreadable box voids the whole sum.
 */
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

std::optional<qint64> Cuenta(const QString& Texto)
{
    // A box holding only spaces also counts as zero.
    return Texto.trimmed().isEmpty() ? 0 : Basico::Lee_Cantidad_Tecleada(Texto, Cuenta_Maxima);
}

QString Nombre_Pieza(int Valor)
{
    // Notes are multiples of 100 from 500 up and coins stop at 200, so the value picks the word
    // and the division drops no cents.
    if (Valor >= 500)
        return QStringLiteral("Billetes de %1").arg(Valor / 100);
    QString importe = QString::number(Valor / 100.0, 'f', 2);
    return QStringLiteral("Monedas de %1").arg(importe.replace(u'.', u','));
}

std::optional<qint64> Total_Arqueo(const std::vector<Pieza>& Piezas)
{
    qint64 total = 0;   // at most 15 kinds of 99,999 pieces of up to 50,000 cents: no overflow
    for (const Pieza& p : Piezas) {
        const auto n = Cuenta(p.Cuenta);
        if (!n)
            return std::nullopt;
        // Two pieces of 5000 add 10000.
        total += *n * p.Valor;
    }
    return total;
}

} // namespace Arqueo
