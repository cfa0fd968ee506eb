#pragma once
#include <QString>

namespace Basico {

// The leading number of a text typed by the user: read as platform::textValue, except that a
// decimal comma counts as the decimal point ("7,5" is 7.5, "10.5" is 10.5, "" and "abc" are 0).
double Numero_Tecleado(const QString& texto);

} // namespace Basico
