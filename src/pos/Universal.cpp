/*
 * Splits a plain text into printer lines with a left margin and hands them to a port as one block
 * of Windows-1252 bytes.
 */
#include "pos/Universal.h"

#include "masters/Series.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"

namespace Universal {

QStringList Lineas_Impresion(const QString& Cadena, int Margen)
{
    const QString margen(qMax(0, Margen), u' ');
    QStringList lineas;
    QString actual;
    for (qsizetype i = 0; i < Cadena.size(); ++i) {
        const QChar c = Cadena.at(i);
        const bool ultimo = i == Cadena.size() - 1;
        if (c == u'\r') {
            lineas << margen + actual;
            actual.clear();
            continue;
        }
        if (c != u'\n')
            actual += c;
        // A text ending in CR LF gives one more line: "ab\r\n" yields "ab" at the CR and then a
        // line of margin blanks at the LF.
        if (ultimo)
            lineas << margen + actual;
    }
    return lineas;
}

bool Imprime_LPT1(QString& Cadena, QString& Puerto, const QString& Serie, QString* error)
{
    const QByteArray inicio = ConfTicket::Inicio_Impresion(Series::Serie_Defecto());
    const int margen = ConfTicket::Devuelve_Margen_Ticket(Serie);
    Puerto = ConfTicket::Nombre_Puerto(Puerto);
    QByteArray bytes = inicio;
    for (const QString& linea : Lineas_Impresion(Cadena, margen))
        bytes += platform::toCp1252(linea) + "\r\n";
    // Done after the split, so the start is neither indented nor sent twice.
    Cadena = platform::fromCp1252(inicio) + Cadena;
    return ConfTicket::Escribe_Puerto(Puerto, bytes, error);
}

} // namespace Universal
