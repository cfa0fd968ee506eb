#include "foundation/maquetacion.h"

#include <QRegularExpression>

namespace Maquetacion {

namespace {

const QChar kEspacio = QLatin1Char(' ');

// The text with every word followed by one space, each word cut into pieces that fit the width
// together with a following space (a piece holds one character at least). Runs of spaces stay.
QString partePalabrasLargasAncho(const QString& Texto, double Ancho, const Medida& TW)
{
    QString salida;
    QString palabra;
    auto cierra = [&] {
        // Widths grow with the text: a word that fits whole needs no cut.
        if (palabra.isEmpty() || TW(palabra + kEspacio) < Ancho) {
            salida += palabra + kEspacio;
        } else {
            QString trozo;
            for (const QChar c : palabra) {
                if (!trozo.isEmpty() && TW(trozo + c + kEspacio) >= Ancho) {
                    salida += trozo + kEspacio;
                    trozo = c;
                } else {
                    trozo += c;
                }
            }
            salida += trozo + kEspacio;
        }
        palabra.clear();
    };
    for (const QChar c : Texto) {
        if (c == kEspacio)
            cierra();
        else
            palabra += c;
    }
    cierra();
    return salida;
}

// Flows the words of a text that ends with a space into lines of the width, handing each line in
// order to `linea(texto, porAncho)`: `porAncho` when the wrap ended it, not a line feed or the
// end. A word moves on when its width (with its space when `conEspacio`) and the line's reach the
// width; a line never breaks before its first word, so no empty line is printed. Carriage
// returns are dropped.
template <class Linea>
void fluyePalabras(const QString& Texto, double Ancho, const Medida& TW, bool conEspacio, Linea&& linea)
{
    QString actual;
    QString palabra;
    double suma = 0;   // widths of the line's words, each with its space
    for (const QChar c : Texto) {
        if (c == QLatin1Char('\n')) {
            linea(actual + palabra, false);
            actual.clear();
            palabra.clear();
            suma = 0;
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c != kEspacio) {
            palabra += c;
        } else {
            const double ancho = TW(palabra + kEspacio);
            if (!actual.isEmpty() && (conEspacio ? ancho : TW(palabra)) + suma >= Ancho) {
                linea(actual, true);
                actual.clear();
                suma = 0;
            }
            actual += palabra + kEspacio;
            suma += ancho;
            palabra.clear();
        }
    }
    linea(actual, false);
}

} // namespace

QStringList Lineas_Ajustadas(const QString& Texto, double Ancho, const Medida& TW)
{
    QStringList lineas;
    fluyePalabras(partePalabrasLargasAncho(Texto, Ancho, TW), Ancho, TW, true,
                  [&](const QString& linea, bool) { lineas << linea; });
    return lineas;
}

std::vector<Linea_Parrafo> Lineas_Justificadas(const QString& Texto, double Ancho, const Medida& TW)
{
    std::vector<Linea_Parrafo> lineas;
    fluyePalabras(Texto + kEspacio, Ancho, TW, false,
                  [&](const QString& linea, bool porAncho) { lineas.push_back({linea, porAncho}); });
    return lineas;
}

std::vector<Palabra> Linea_Justificada(const QString& Linea, double Ancho, const Medida& TW)
{
    const QStringList palabras = Linea.split(kEspacio, Qt::SkipEmptyParts);
    std::vector<Palabra> salida;
    if (palabras.isEmpty())
        return salida;
    if (palabras.size() == 1) {
        salida.push_back({palabras.first(), 0});
        return salida;
    }
    double anchos = 0;
    std::vector<double> ancho;
    for (const QString& p : palabras) {
        ancho.push_back(TW(p));
        anchos += ancho.back();
    }
    const double hueco = (Ancho - anchos) / (palabras.size() - 1);
    if (hueco < TW(QString(kEspacio))) {
        // Too long to spread: single spaces, as the line reads.
        QString antes;
        for (const QString& p : palabras) {
            salida.push_back({p, TW(antes)});
            antes += p + kEspacio;
        }
        return salida;
    }
    double x = 0;
    for (int i = 0; i < palabras.size(); ++i) {
        const bool ultima = i + 1 == palabras.size();
        salida.push_back({palabras[i], ultima ? Ancho - ancho[i] : x});
        x += ancho[i] + hueco;
    }
    return salida;
}

int Cuenta_Lineas(const QString& Texto, double Ancho, const Medida& TW)
{
    return int(Lineas_Ajustadas(Texto, Ancho, TW).size());
}

QString Ajusta_Texto_Ancho(const QString& Texto, double Ancho, const Medida& TW)
{
    QString texto = Texto;
    while (!texto.isEmpty() && TW(texto) > Ancho)
        texto.chop(1);
    return texto;
}

QString Rellena_Texto_Ancho(const QString& Texto, double Ancho, bool Derecha, const Medida& TW)
{
    if (TW(Texto) > Ancho)
        return Ajusta_Texto_Ancho(Texto, Ancho, TW);
    QString texto = Texto;
    if (TW(QString(kEspacio)) <= 0)
        return texto;   // spaces would never reach the width
    while (TW(texto) < Ancho) {
        if (Derecha)
            texto.prepend(kEspacio);
        else
            texto.append(kEspacio);
    }
    return texto;
}

QStringList Lineas_Multilinea(const QString& Texto)
{
    static const QRegularExpression saltos(QStringLiteral("\r\n|\n|\r"));
    if (Texto.isEmpty())
        return {};
    QStringList lineas = Texto.split(saltos);
    if (lineas.size() > 1 && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

} // namespace Maquetacion
