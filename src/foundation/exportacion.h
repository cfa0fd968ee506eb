#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/spreadsheet.h"

// Export of a list's cells to a spreadsheet workbook or to comma-separated text. The grids'
// side (which rows and columns are visible) is foundation/windows/exporta_grid.h.
namespace Basico {

// The cells to export, row by row.
using Tabla_Exportacion = std::vector<QStringList>;

// The value of a cell that is a number as the lists show them, or nullopt for any other text:
// an optional sign and digits with a decimal point ("12.5"), with a decimal comma ("12,50") or
// with thousands points ("1.234,56", "1.234.567"). A single point is the decimal point
// ("1.234" is 1.234). Codes stay texts: a whole part with a leading zero ("0012", "08001") and
// more than 15 digits.
std::optional<double> Valor_Numero(const QString& Texto);

// The date a cell shows, day first ("25/12/2016", "25-12-16"; years of two digits by
// Basico::Ano_De_Dos_Cifras) or year first ("2016/12/25"); nullopt for any other text.
std::optional<QDate> Fecha_Celda(const QString& Texto);

// A cell as the workbook holds it: nothing for an empty text, a number, a date, or the text
// itself (never a formula).
QVariant Celda_Libro(const QString& Texto);

// How a column of a list goes into a workbook.
enum class Tipo_Columna {
    Texto,       // codes and other identifiers, and any column not wholly of one kind below
    Numero,
    Importe,     // a number shown with the currency's decimals
    Fecha,
    Fecha_Hora,
};
// The kind of each column of a table whose first row holds the headings, from the heading and
// every other cell of the column: a heading that names a code or identifier (code, reference,
// bar code, NIF, phone, postcode, account ...) makes a text column; else the column is of dates
// ("25/12/2016", and "yyyyMMdd" under a date heading such as "F_Alta"), of dates with times
// ("25/12/2016 10:30:00", and "yyyyMMddHHmmss" under a date heading such as "F_Act") or of
// numbers when all its filled cells are (a whole number of 12 digits or more is a code, never a
// number); a number column is of amounts when its heading names one (price, amount, total, cost,
// base, balance ...) or its decimals are `Decimales` wherever it has some.
std::vector<Tipo_Columna> Tipos_Columnas(const Tabla_Exportacion& Filas, int Decimales);
// A cell of a column of that kind: nothing for an empty text; the text itself when it is not of
// the column's kind.
QVariant Celda_Columna(const QString& Texto, Tipo_Columna Tipo);
// The workbook of a table, the first row its headings: cells typed by Tipos_Columnas, amounts
// with `Decimales` decimals and thousands grouped, dates "dd/mm/yyyy" (with "hh:mm:ss" for a
// time), a column empty from top to bottom left out, each column as wide as its widest text.
platform::WorkbookContent Libro_Tabla(const Tabla_Exportacion& Filas, int Decimales);

// A cell as a field of comma-separated text: its line breaks as spaces, then in double quotes
// (inner quotes doubled) when it holds a comma, a double quote or a carriage return. A text
// that a spreadsheet would take for a formula ("=", "+", "-" or "@" first, and not a number)
// gets an apostrophe in front, so that it stays a text.
QString Campo_CSV(const QString& Texto);

// The comma-separated text of a table: the title on a line of its own when not empty, then one
// line per row; Windows-1252, every line ended by CR LF.
QByteArray Texto_CSV(const QString& Titulo, const Tabla_Exportacion& Filas);

// The file name with ".csv" appended unless it already ends in ".csv" (any letter case).
QString Nombre_CSV(const QString& Fichero);

// Writes the comma-separated file `Fichero` (".csv" appended to the caller's name when
// missing). An existing file is replaced only when the user says yes; the file is written
// whole or not at all. Reports success or the failure in a message; true when it was written.
bool Exporta_CSV(const QString& Titulo, const Tabla_Exportacion& Filas, QString& Fichero);

enum class Resultado_Libro {
    Abierto,        // written and handed to the desktop's program
    Sin_Programa,   // no program opens workbooks: nothing left behind
    Fallido,        // the workbook could not be written (the user was told)
};
// Writes the cells to a new .xlsx workbook in the temporary folder (first sheet, row 1 first, as
// Libro_Tabla makes it with amounts of `Decimales` decimals) and opens it with the desktop's
// program for it. The file written, when it stays, in *Fichero.
Resultado_Libro Exporta_Libro(const Tabla_Exportacion& Filas, int Decimales, QString* Fichero = nullptr);

} // namespace Basico
