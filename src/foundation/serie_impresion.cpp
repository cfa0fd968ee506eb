/*
 * Carries the printing of a number range from the typed boxes to the closing message. Box texts
 * become numbers, Rango_De sets the stored numbers against the range asked for, and Ejecuta runs
 * the caller's print function over a list and records the outcome. The text functions then turn a
 * Rango or a Resultado into a sentence, or "" when there is nothing to tell. No state is kept
 * between calls, and only Numeros_De_Cajas shows a message itself.
 */
#include "foundation/serie_impresion.h"

#include <algorithm>

#include "foundation/numero_tecleado.h"
#include "platform/messages.h"

namespace Serie_Impresion {

using Basico::Con_Miles;

std::optional<qint32> Lee_Numero(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<qint64> n = Basico::Lee_Entero_Tecleado(texto);
    // Compared while still 64 bits wide, so 2147483648 is refused here instead of wrapping in the
    // cast below.
    if (!n || *n < 0 || *n > Numero_Maximo)
        return std::nullopt;
    return qint32(*n);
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
            // Each box accepted so far added one number, so the size is the index of the refused
            // box: 2 for the third.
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
    // An inverted range keeps Faltan at 0 and both lists empty, so neither missing-number text
    // speaks; Texto_Rango_Invertido does.
    if (Desde > Hasta)
        return r;
    std::erase_if(existen, [&](qint32 n) { return n < Desde || n > Hasta; });
    // std::unique drops only neighbouring repeats, so the sort must come first. For 3 to 7 with 5,
    // 9, 3, 5 stored, Existen ends as 3, 5.
    std::sort(existen.begin(), existen.end());
    existen.erase(std::unique(existen.begin(), existen.end()), existen.end());
    r.Existen = std::move(existen);
    // Counted in 64 bits because 0 to 2147483647 holds one number more than a qint32 can. In the
    // example above, 5 - 2 gives 3 missing.
    r.Faltan = qint64(Hasta) - Desde + 1 - qint64(r.Existen.size());
    if (r.Faltan <= Faltan_Nombrados) {
        // The gaps between the stored numbers, walked only when few.
        qint64 siguiente = Desde;
        // `siguiente` is the next number expected: what lies below each stored number is a gap.
        // With 3 and 5 stored in 3 to 7, this names 4 and the loop after it adds 6 and 7. It is 64
        // bits wide so that stepping past 2147483647 does not overflow.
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
    // The opposite limit to Nombra_Faltan, so at most one of the two gives text for a range.
    if (r.Faltan <= Faltan_Nombrados)
        return QString();
    return QStringLiteral("No existen %1 números entre %2 y %3.")
        .arg(Con_Miles(r.Faltan), Con_Miles(r.Desde), Con_Miles(r.Hasta));
}

QString Texto_Rango_Invertido(qint32 Desde, qint32 Hasta)
{
    if (Desde <= Hasta)
        return QString();
    return QStringLiteral("El rango de %1 a %2 está al revés: el primer número ha de ser menor o igual que el último. "
                          "No se ha impreso nada.")
        .arg(Con_Miles(Desde), Con_Miles(Hasta));
}

Resultado Ejecuta(const std::vector<qint32>& numeros, const std::function<Paso(int, qint32, QString*)>& imprime,
                  const std::function<bool(int, int)>& avance)
{
    Resultado r;
    const int total = int(numeros.size());
    for (int i = 0; i < total; ++i) {
        // Asked before printing, so a cancel leaves document `i` unprinted; Sin_Imprimir stays 0,
        // as it is filled only for a device stop.
        if (avance && !avance(i, total)) {
            r.Cancelado = true;
            return r;
        }
        QString error;
        const Paso paso = imprime(i, numeros[size_t(i)], &error);
        if (paso == Paso::Impreso) {
            ++r.Impresos;
        } else if (paso == Paso::Fallido) {
            r.Fallidos << numeros[size_t(i)];
        } else {
            r.Detenido = true;
            // The error text is kept only for a stop; whatever `imprime` wrote for a Fallido is
            // dropped.
            r.Error = error;
            // The document that failed counts as unprinted: with 10, 11, 12, 15, 20 and a stop at
            // index 2, this gives 3, from 12 to 20. Earlier Fallidos are not included.
            r.Sin_Imprimir = total - i;
            r.Primero_Sin_Imprimir = numeros[size_t(i)];
            r.Ultimo_Sin_Imprimir = numeros.back();
            return r;
        }
    }
    // Reached only when the list was run to its end, also for an empty one (0 of 0); the answer no
    // longer matters.
    if (avance)
        avance(total, total);
    return r;
}

Resultado Ejecuta(const std::vector<qint32>& numeros, const std::function<bool(int, qint32)>& imprime,
                  const std::function<bool(int, int)>& avance)
{
    // The three-argument lambda selects the other overload. It never answers Parada, so Detenido
    // stays false in these runs.
    return Ejecuta(
        numeros, [&imprime](int i, qint32 n, QString*) { return imprime(i, n) ? Paso::Impreso : Paso::Fallido; }, avance);
}

QString Texto_Cancelado(const Resultado& r, int total)
{
    if (!r.Cancelado)
        return QString();
    return QStringLiteral("Se canceló la impresión: se imprimieron %1 de %2.").arg(r.Impresos).arg(total);
}

QString Texto_Detenido(const Resultado& r, int total)
{
    if (!r.Detenido)
        return QString();
    QString texto = r.Error.trimmed();
    // Ends the device's text with a single full stop: "Sin papel" and "Sin papel." both give "Sin
    // papel." and a new line. Without a text, the message starts at the summary.
    if (!texto.isEmpty())
        texto += texto.endsWith(u'.') ? QStringLiteral("\n") : QStringLiteral(".\n");
    texto += QStringLiteral("Se detuvo la impresión: se imprimieron %1 de %2; ").arg(Con_Miles(r.Impresos), Con_Miles(total));
    if (r.Sin_Imprimir == 1)
        texto += QStringLiteral("no se ha impreso el %1.").arg(r.Primero_Sin_Imprimir);
    else
        texto += QStringLiteral("no se han impreso los %1 del %2 al %3.")
                     .arg(Con_Miles(r.Sin_Imprimir))
                     .arg(r.Primero_Sin_Imprimir)
                     .arg(r.Ultimo_Sin_Imprimir);
    return texto;
}

} // namespace Serie_Impresion
