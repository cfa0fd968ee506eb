#pragma once
#include <QString>

// Text, date and file-name conversions used all over the system.
namespace Basico {

// The value of a hexadecimal text ("1F" 31, "ff" 255); 0 when any character is not a
// hexadecimal digit, for the empty text, and for texts of more than 15 digits.
qint64 Hex_A_Numero(const QString& Texto);
// The text cut to at most `Longitud` characters ("" for a length of 0 or less).
QString Recorta_Texto(const QString& Texto, int Longitud);
// The text without its space characters (tabs and other blanks stay).
QString Quita_Espacios(const QString& Texto);
// "yyyymmdd" as "dd/mm/yyyy" (missing characters give nothing: "" is "//").
QString Fecha_Texto(const QString& Fecha);
// The year a two-digit year (0 to 99) stands for: the one with those last digits within the
// hundred years that end 20 years after `Ano_Actual` (in 2026: 1947 to 2046, so "30" is 2030 and
// "47" is 1947). The one rule for two-digit years of every date box and lot date.
int Ano_De_Dos_Cifras(int Dos_Cifras, int Ano_Actual);
// The same against today's year (platform::Clock).
int Ano_De_Dos_Cifras(int Dos_Cifras);
// "hhmm" as "hh:mm".
QString Hora_Texto(const QString& Hora);
// A typed "h:mm" as "hhmm"; an hour outside 0..23 or a minute outside 0..59 becomes "00";
// without ':' the result is "0000".
QString Valida_Hora(const QString& Hora);
// "Enero".."Diciembre" for 1..12, "" for any other number.
QString Nombre_Mes(int Mes);
// The text after the last '.', or "".
QString Extension_Fichero(const QString& Nombre);
// The text after the last '\' or '/', or "".
QString Nombre_Fichero(const QString& Ruta);
// Every line break (CR LF or a lone LF) as one space; a lone CR stays.
QString Texto_Sin_Saltos(const QString& Texto);
// Every LF not preceded by CR becomes CR LF.
QString Normaliza_Saltos(const QString& Texto);
// Does nothing; kept for the save steps that call it.
inline void Procedimiento_Vacio() {}

} // namespace Basico
