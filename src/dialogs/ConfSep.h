#pragma once
#include <QString>

// The thousands and decimal separators of printed amounts ("ConfSep.ini" in the data folder:
// line 1 the thousands separator, line 2 the decimal separator).
namespace ConfSep {

QString Fichero();

struct Separadores {
    QString Miles;
    QString Decimal;
};

// The two lines as written: "." and "," when the file is missing or cannot be read; both empty
// for an empty file; a single line serves as both.
Separadores Lee_Separadores();
// Writes the two lines anew; false when the file cannot be written.
bool Graba_Separadores(const Separadores& separadores);

// A machine number text ('.' as decimal separator, no grouping, as the money formats give it)
// in printed form: the digits before the first point grouped in threes with the thousands
// separator, then the decimal separator and everything after the point. The separators are
// read at every call, blanks around them dropped. A text without a point comes back unchanged;
// a blank text gives "".
QString Formateo_Numerico(const QString& Numero);
// The same with separators already read (a print job reads them once).
QString Formateo_Numerico(const QString& Numero, const Separadores& separadores);

} // namespace ConfSep
