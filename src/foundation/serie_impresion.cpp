#include "foundation/serie_impresion.h"

#include <algorithm>
#include <cmath>

#include "foundation/numero_tecleado.h"
#include "platform/messages.h"

namespace Serie_Impresion {

using Basico::Con_Miles;

std::optional<qint32> Lee_Numero(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<double> v = Basico::Lee_Numero_Tecleado(texto);
    if (!v)
        return std::nullopt;
    const double n = std::nearbyint(*v);
    if (!(n >= 0 && n <= Numero_Maximo))
        return std::nullopt;
    return qint32(n);
}

QString Texto_Numero_No_Valido(const QString& texto)
{
    return QStringLiteral("«%1» no vale como número: ha de ser un número entero de 0 a %2.")
        .arg(texto.trimmed(), Con_Miles(Numero_Maximo));
}

std::optional<QList<qint32>> Numeros_De_Cajas(const QStringList& textos, int* mala)
{
    QList<qint32> numeros;
    for (const QString& t : textos) {
        const auto n = Lee_Numero(t);
        if (!n) {
            if (mala)
                *mala = int(numeros.size());
            platform::aviso(Texto_Numero_No_Valido(t));
            return std::nullopt;
        }
        numeros << *n;
    }
    return numeros;
}

Rango Rango_De(qint32 Desde, qint32 Hasta, std::vector<qint32> existen)
{
    Rango r;
    r.Desde = Desde;
    r.Hasta = Hasta;
    if (Desde > Hasta)
        return r;
    std::erase_if(existen, [&](qint32 n) { return n < Desde || n > Hasta; });
    std::sort(existen.begin(), existen.end());
    existen.erase(std::unique(existen.begin(), existen.end()), existen.end());
    r.Existen = std::move(existen);
    r.Faltan = qint64(Hasta) - Desde + 1 - qint64(r.Existen.size());
    if (r.Faltan <= Faltan_Nombrados) {
        // The gaps between the stored numbers, walked only when few.
        qint64 siguiente = Desde;
        for (qint64 n : r.Existen) {
            for (; siguiente < n; ++siguiente)
                r.Nombrados << qint32(siguiente);
            siguiente = n + 1;
        }
        for (; siguiente <= Hasta; ++siguiente)
            r.Nombrados << qint32(siguiente);
    }
    return r;
}

QString Nombra_Faltan(const Rango& r)
{
    if (r.Faltan == 0 || r.Faltan > Faltan_Nombrados)
        return QString();
    QStringList numeros;
    for (qint32 n : r.Nombrados)
        numeros << QString::number(n);
    return numeros.join(QStringLiteral(", "));
}

QString Cuenta_Faltan(const Rango& r)
{
    if (r.Faltan <= Faltan_Nombrados)
        return QString();
    return QStringLiteral("No existen %1 números entre %2 y %3.")
        .arg(Con_Miles(r.Faltan), Con_Miles(r.Desde), Con_Miles(r.Hasta));
}

Resultado Ejecuta(const std::vector<qint32>& numeros, const std::function<bool(int, qint32)>& imprime,
                  const std::function<bool(int, int)>& avance)
{
    Resultado r;
    const int total = int(numeros.size());
    for (int i = 0; i < total; ++i) {
        if (avance && !avance(i, total)) {
            r.Cancelado = true;
            return r;
        }
        if (imprime(i, numeros[size_t(i)]))
            ++r.Impresos;
        else
            r.Fallidos << numeros[size_t(i)];
    }
    if (avance)
        avance(total, total);
    return r;
}

QString Texto_Cancelado(const Resultado& r, int total)
{
    if (!r.Cancelado)
        return QString();
    return QStringLiteral("Se canceló la impresión: se imprimieron %1 de %2.").arg(r.Impresos).arg(total);
}

} // namespace Serie_Impresion
