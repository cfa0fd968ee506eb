#pragma once
#include <QString>

// Numbers and texts as the system writes them for its statements and stored texts.
// Values reach statements as bound parameters; these texts serve display, stored texts and
// the change files.
namespace Basico {

// An amount with exactly two decimals and a decimal point ("12.50", "-3.00"). Rounded at the
// second decimal as the amount reads in decimal (15 significant digits), halves away from
// zero: 1.005 gives "1.01", -0.125 "-0.13". An amount that rounds to zero gives "0.00".
QString Importe_SQL(double Importe);

// A number in its general form with a decimal point, up to seven significant digits, no
// trailing zeros, no thousands separator ("2", "0.5", "1234.5"). Written without exponent
// from 1E-15 up to below 1E+15; beyond that in the form "1.5E+20".
QString Numero_SQL(double Numero);
// The same to 15 significant digits: a number typed in a box reads back as typed
// (123456.78, 999999.99).
QString Numero_Exacto_SQL(double Numero);

// A free text for storage on one line: CR LF as the two characters "\n", every '"' doubled,
// every apostrophe as '`'. Nothing turns them back.
QString Codifica_SQL(const QString& Texto);
// The text on one line: each line break (CR LF, or a CR or LF alone) as the two characters "\n",
// the form of Codifica_SQL.
QString Una_Linea(const QString& Texto);

// The highest value of a numeric column of a table in a database of the data folder, or 0 for an
// empty table and on any failure (missing database, table or column). Table and column must be
// plain names (letters, digits and '_'); anything else gives 0.
qint64 Max_Campo(const QString& Base, const QString& Tabla, const QString& Campo);

} // namespace Basico
