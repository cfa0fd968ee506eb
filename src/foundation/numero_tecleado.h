#pragma once
#include <QString>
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

} // namespace Basico
