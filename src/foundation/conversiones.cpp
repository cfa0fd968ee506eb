/*
 * Converts texts, dates and file names, answering input it rejects with a fixed value such as 0,
 * an empty text or "0000" rather than an error. No state is kept between calls; the one-argument
 * Ano_De_Dos_Cifras also reads the clock. Texto_Sin_Saltos builds on Normaliza_Saltos.
 */
#include "foundation/conversiones.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/files.h"

namespace Basico {

int Ano_De_Dos_Cifras(int Dos_Cifras, int Ano_Actual)
{
    const int ultimo = Ano_Actual + 20;
    // Counts the years back from the last one allowed. For 2026 and 30: 2046 - 30 = 2016,
    // remainder 16, so 2030; for 47 the remainder is 99, so 1947. Adding 100 keeps a negative
    // remainder in 0..99.
    const int atras = ((ultimo - Dos_Cifras) % 100 + 100) % 100;
    return ultimo - atras;
}

int Ano_De_Dos_Cifras(int Dos_Cifras)
{
    return Ano_De_Dos_Cifras(Dos_Cifras, platform::Clock::today().year());
}

qint64 Hex_A_Numero(const QString& Texto)
{
    // Fifteen digits fill at most 60 bits, so the sum below cannot overflow qint64; sixteen could.
    if (Texto.size() > 15)
        return 0;
    qint64 valor = 0;
    for (const QChar c : Texto) {
        const char16_t u = c.toUpper().unicode();
        int digito;
        if (u >= u'0' && u <= u'9')
            digito = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digito = u - u'A' + 10;
        else
            return 0;
        valor = valor * 16 + digito;
    }
    return valor;
}

QString Recorta_Texto(const QString& Texto, int Longitud)
{
    if (Longitud <= 0)
        return QString();
    return Texto.left(Longitud);
}

QString Quita_Espacios(const QString& Texto)
{
    QString resultado = Texto;
    resultado.remove(u' ');
    return resultado;
}

QString Fecha_Texto(const QString& Fecha)
{
    return Fecha.mid(6, 2) + u'/' + Fecha.mid(4, 2) + u'/' + Fecha.left(4);
}

QString Hora_Texto(const QString& Hora)
{
    return Hora.left(2) + u':' + Hora.mid(2, 2);
}

QString Valida_Hora(const QString& Hora)
{
    const qsizetype dosPuntos = Hora.indexOf(u':');
    if (dosPuntos < 0)
        return QStringLiteral("0000");
    // The range is tested on the value as typed ("23.4" is no hour), then it is rounded.
    const auto parte = [](const QString& texto, int maximo) {
        const double valor = platform::textValue(texto);
        // A value of 22.5 passes the range and rounds to 23; the limits are whole, so rounding
        // never leaves the range.
        return valor < 0 || valor > maximo ? 0 : int(std::round(valor));
    };
    const int horas = parte(Hora.left(dosPuntos), 23);
    const int minutos = parte(Hora.mid(dosPuntos + 1), 59);
    return QStringLiteral("%1%2").arg(horas, 2, 10, QChar(u'0')).arg(minutos, 2, 10, QChar(u'0'));
}

QString Nombre_Mes(int Mes)
{
    static const char* const meses[] = {
        "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
        "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre",
    };
    if (Mes < 1 || Mes > 12)
        return QString();
    return QString::fromLatin1(meses[Mes - 1]);
}

QString Extension_Fichero(const QString& Nombre)
{
    const qsizetype punto = Nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : Nombre.mid(punto + 1);
}

QString Nombre_Fichero(const QString& Ruta)
{
    // A missing separator gives -1, so the larger index is the last one of either kind.
    const qsizetype barra = qMax(Ruta.lastIndexOf(u'\\'), Ruta.lastIndexOf(u'/'));
    return barra < 0 ? QString() : Ruta.mid(barra + 1);
}

QString Normaliza_Saltos(const QString& Texto)
{
    QString resultado;
    resultado.reserve(Texto.size());
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        // The look back is at the source text, so an existing CR LF stays as it is, while two LF
        // in a row each get their own CR.
        if (Texto.at(i) == u'\n' && (i == 0 || Texto.at(i - 1) != u'\r'))
            resultado += u'\r';
        resultado += Texto.at(i);
    }
    return resultado;
}

QString Texto_Sin_Saltos(const QString& Texto)
{
    // Normalizing first lets one replacement cover both kinds of line break.
    return Normaliza_Saltos(Texto).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

} // namespace Basico
