#pragma once
#include <QString>
#include <optional>

namespace Basico {

// A discount: a percentage from 0 to 100 (customer, line, document and default discounts).
bool Descuento_Valido(double porcentaje);
// The strict reading of a discount typed in a box; nullopt for no number or one outside 0-100.
std::optional<double> Lee_Descuento_Tecleado(const QString& texto);
QString Texto_Descuento_No_Valido(const QString& campo);

} // namespace Basico
