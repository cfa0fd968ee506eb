/*
 * Keeps the two separators in a small file of two lines and uses them to turn a machine number
 * text into its printed form. The one-argument Formateo_Numerico reads the file and passes on to
 * the other, which does the grouping.
 */
#include "dialogs/ConfSep.h"

#include "foundation/rutas.h"
#include "platform/files.h"

namespace ConfSep {

namespace {

// Drops only spaces and tabs; any other blank, such as a non-breaking space, survives as a
// separator, which QString::trimmed would not allow.
QString sinBlancos(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && (texto[inicio] == u' ' || texto[inicio] == u'\t'))
        ++inicio;
    while (fin > inicio && (texto[fin - 1] == u' ' || texto[fin - 1] == u'\t'))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString Fichero()
{
    return QStringLiteral("ConfSep.ini");
}

Separadores Lee_Separadores()
{
    const QString ruta = Basico::Ruta_Fichero(Fichero());
    const auto lineas = platform::fileExists(ruta) ? platform::readLines(ruta) : std::nullopt;
    if (!lineas)
        return {QStringLiteral("."), QStringLiteral(",")};
    if (lineas->isEmpty())
        return {};
    return {lineas->at(0), lineas->value(1, lineas->at(0))};
}

bool Graba_Separadores(const Separadores& separadores)
{
    return platform::writeLines(Basico::Ruta_Fichero(Fichero()), {separadores.Miles, separadores.Decimal});
}

QString Formateo_Numerico(const QString& Numero)
{
    // Answers blank texts and texts without a point first, sparing a read of the file.
    if (Numero.trimmed().isEmpty() || !Numero.contains(u'.'))
        return Numero.trimmed().isEmpty() ? QString() : Numero;
    return Formateo_Numerico(Numero, Lee_Separadores());
}

QString Formateo_Numerico(const QString& Numero, const Separadores& separadores)
{
    if (Numero.trimmed().isEmpty())
        return QString();
    const qsizetype punto = Numero.indexOf(u'.');
    if (punto < 0)
        return Numero;

    const QString miles = sinBlancos(separadores.Miles);
    const QString decimal = sinBlancos(separadores.Decimal);

    // The sign (whatever comes before the first digit) stays in front of the first group.
    const QString entero = Numero.left(punto);
    // For "-1234567.50", k stops at 1 and the digits are 1234567. A separator goes in where 6 and
    // 3 digits remain, giving "-1.234.567,50" with "." and ",".
    qsizetype k = 0;
    while (k < entero.size() && !esDigito(entero[k]))
        ++k;
    const QString digitos = entero.mid(k);
    QString agrupado;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        // The test on `i > 0` avoids a separator before the first digit, as in 123456.
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            agrupado += miles;
        agrupado += digitos[i];
    }
    return entero.left(k) + agrupado + decimal + Numero.mid(punto + 1);
}

} // namespace ConfSep
