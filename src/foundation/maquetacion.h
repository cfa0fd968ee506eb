#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Laying text out to a printed width. Every measure comes from `Medida`, the printer's text
// width in its current font, so the same text breaks differently in another font or size.
// Widths are in the printer's scale units (twips for every caller).
namespace Maquetacion {

using Medida = std::function<double(const QString&)>;

// The lines a wrapped text prints, in order, each as printed (a line the wrap ends keeps the
// space after its last word). Words wider than the width are cut where the next character and
// a space would reach it; a line feed ends a line, carriage returns are dropped. An empty text
// gives one line holding a space.
QStringList Lineas_Ajustadas(const QString& Texto, double Ancho, const Medida& TW);

// A line of a justified paragraph: whether it is spread to the width (a line the wrap ended)
// or printed as it is (the last line and a line a line feed ended).
struct Linea_Parrafo {
    QString Texto;
    bool Justificada = false;
};
// The lines of a justified paragraph. Words are not cut: a word wider than the width stands on
// a line of its own (after an empty line when it comes first).
std::vector<Linea_Parrafo> Lineas_Justificadas(const QString& Texto, double Ancho, const Medida& TW);

// A word of a justified line and where it starts, from the line's left edge.
struct Palabra {
    QString Texto;
    double X = 0;
};
// The words of a line (split at runs of spaces) placed so that the first starts at 0 and the
// last ends at the width, the gaps shared out evenly. One word stays at 0; a line whose words
// do not fit the width with a space between them keeps single spaces.
std::vector<Palabra> Linea_Justificada(const QString& Linea, double Ancho, const Medida& TW);

// The number of lines Lineas_Ajustadas gives.
int Cuenta_Lineas(const QString& Texto, double Ancho, const Medida& TW);

// The text cut at its end until it fits the width ("" when nothing fits).
QString Ajusta_Texto_Ancho(const QString& Texto, double Ancho, const Medida& TW);
// The text cut to the width, or padded with spaces until it reaches it: at its end when
// `Derecha` is false, at its start when true. A padded text may pass the width by less than
// one space.
QString Rellena_Texto_Ancho(const QString& Texto, double Ancho, bool Derecha, const Medida& TW);

// The lines of a multi-line text: CR LF, a lone LF or a lone CR each end a line; a break at
// the very end adds no line; an empty text has none.
QStringList Lineas_Multilinea(const QString& Texto);

} // namespace Maquetacion
