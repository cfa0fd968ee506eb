/*
 * Keeps answers in a text file of three-line records and finds them by comparing message and
 * title. Preguntado reads, Graba_Respuesta appends and Elimina_Grabacion_Respuesta rewrites the
 * file without the matching records. All three pass the texts through enUnaLinea, so a question
 * with line breaks still matches its stored form and the records stay aligned in threes.
 */
#include "dialogs/YesNoMem.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

#include "foundation/rutas.h"
#include "platform/files.h"

namespace YesNoMem {

namespace {

// A record is three lines: a line break inside a message or title is kept as a blank.
QString enUnaLinea(const QString& texto)
{
    QString linea = texto;
    linea.replace(QLatin1String("\r\n"), QLatin1String(" "));
    linea.replace(QLatin1Char('\r'), QLatin1Char(' '));
    linea.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return linea;
}

QString fichero()
{
    return Basico::Ruta_Fichero(QStringLiteral("pregs.ini"));
}

} // namespace

int Preguntado(const QString& Mensaje, const QString& Encabezado)
{
    const auto lineas = platform::readLines(fichero());
    if (!lineas)
        return 0;
    const QString mensaje = enUnaLinea(Mensaje);
    const QString encabezado = enUnaLinea(Encabezado);
    for (int i = 0; i + 1 < lineas->size(); i += 3) {
        if (lineas->at(i) == mensaje && lineas->at(i + 1) == encabezado)
            return i + 2 < lineas->size() ? int(platform::textValue(lineas->at(i + 2).trimmed())) : 0;
    }
    return 0;
}

bool Graba_Respuesta(const QString& Mensaje, const QString& Encabezado, int Valor)
{
    return platform::appendLines(fichero(), {enUnaLinea(Mensaje), enUnaLinea(Encabezado), QString::number(Valor)});
}

void Elimina_Grabacion_Respuesta(const QString& Mensaje, const QString& Encabezado)
{
    const QString pregs = platform::resolveCase(fichero());
    const QString copia = platform::resolveCase(Basico::Ruta_Fichero(QStringLiteral("copia.ini")));
    const QStringList lineas = platform::readLines(pregs).value_or(QStringList());
    const QString mensaje = enUnaLinea(Mensaje);
    const QString encabezado = enUnaLinea(Encabezado);
    QStringList quedan;
    for (int i = 0; i < lineas.size(); i += 3) {
        // At the end of the file mid() may give fewer than three lines; such a remainder is kept
        // unless its message and title match.
        const QStringList registro = lineas.mid(i, 3);
        if (registro.size() >= 2 && registro[0] == mensaje && registro[1] == encabezado)
            continue;
        quedan += registro;
    }
    // The copy takes the place of the file in one step: a failure leaves the old file whole.
    if (platform::writeLines(copia, quedan))
        std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(pregs).constData());
}

} // namespace YesNoMem
