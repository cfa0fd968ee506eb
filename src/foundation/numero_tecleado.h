#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

namespace Basico {

// A number typed in a box, read strictly: a plain finite decimal, blanks around it allowed, an
// optional sign, a decimal comma or point, thousands grouped by points before a decimal comma
// ("1,10", "1.10", "1.234,56", "1.234.567", "-3,5"). A single point or comma is the decimal
// mark. Anything else ("", "abc", "12 cm", "inf", "1e5", "1,2,3", "1,234.5") gives no value.
std::optional<double> Lee_Numero_Tecleado(const QString& texto);

// The leading number of a text typed by the user: the strict reading when the text is a number,
// else read as platform::textValue with a decimal comma ("" and "abc" are 0, "3,25 cm" is 3.25).
double Numero_Tecleado(const QString& texto);

// The one message for a box that holds no number, naming the box by its caption.
QString Texto_No_Numero(const QString& campo);
void Avisa_No_Numero(const QString& campo);

// The strict reading of a box's text; when it is no number, the message above is shown.
std::optional<double> Numero_De_Caja(const QString& texto, const QString& campo);

// The largest amount of money the program takes: 999.999,99.
inline constexpr double Importe_Maximo = 999999.99;
// Whether an amount is within the money range: up to Importe_Maximo either way, or from 0 when
// `desdeCero`.
bool Importe_Valido(double importe, bool desdeCero);
// The strict reading of an amount within the money range, rounded to the cent; nullopt otherwise.
std::optional<double> Lee_Importe_Tecleado(const QString& texto, bool desdeCero);
// An amount typed in a box: the strict reading within the money range, rounded to the cent.
// Else nullopt after a message naming the box.
std::optional<double> Importe_De_Caja(const QString& texto, const QString& campo, bool desdeCero);
QString Texto_Fuera_De_Rango(const QString& campo, bool desdeCero);
// An amount where zero or less means nothing (a deposit, a voucher, a receipt): the strict
// reading, rounded to the cent, from 0,01 to Importe_Maximo; nullopt otherwise.
std::optional<double> Lee_Importe_Positivo(const QString& texto);
QString Texto_Importe_Positivo(const QString& campo);
// The most units a line takes, either way (as at the till): 999.999,99.
inline constexpr double Unidades_Maximas = 999999.99;
// Whether a number of units is finite and within Unidades_Maximas either way.
bool Unidades_Validas(double unidades);
// Units typed in a box: the strict reading within Unidades_Maximas; nullopt otherwise ("1e20",
// a scanned code "8412345678901").
std::optional<double> Lee_Unidades_Tecleadas(const QString& texto);
QString Texto_Unidades_No_Validas(const QString& texto);

// A count typed in a box: a whole number from 0 to `maximo` (blanks around it allowed); nullopt
// for anything else ("-4", "2,5", "1e5").
std::optional<qint64> Lee_Cantidad_Tecleada(const QString& texto, qint64 maximo);
QString Texto_Cantidad_No_Valida(const QString& campo, qint64 maximo);
// The highest number a stored document (receipt, voucher) takes.
inline constexpr qint64 Numero_Documento_Maximo = 2147483647;
// A document's number typed in a box: plain digits, 0 to Numero_Documento_Maximo.
std::optional<qint32> Lee_Numero_Documento(const QString& texto);

// A whole number typed in a box: plain digits or thousands grouped by points, as Spanish writes
// them ("1000", "1.000", "1.000.000"), blanks around it and a sign allowed. nullopt for anything
// else: a decimal comma ("1,5"), a point that groups no thousands ("1.5"), more than 18 digits.
std::optional<qint64> Lee_Entero_Tecleado(const QString& texto);
// A whole number with its thousands by points ("10.000.000", "1.000").
QString Con_Miles(qint64 numero);
// The same, after a message naming the box when it is no count.
std::optional<qint64> Cantidad_De_Caja(const QString& texto, const QString& campo, qint64 maximo);
// A text typed in a box, held to `longitud` characters: else nullopt after a message naming the box.
std::optional<QString> Texto_De_Caja(const QString& texto, const QString& campo, int longitud);

} // namespace Basico
