#pragma once
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "sales/Totales.h"

// The labour lines of a document as the labour window works them: the line total from hours,
// price and discount, the price worked back from a typed total, the grand total, and a line as
// the five texts of its grid row. Pure: the decimals and the currency come from the caller.
namespace InsObra {

// (1 - d x 0.01) x (p x h), rounded to `Decimales` (the currency's article decimals).
double Total_Linea(double Horas, double Precio, double Dto, double Decimales);
// The price per hour that gives the total t: t / ((1 - d x 0.01) x h), rounded to `Decimales`;
// nullopt when the divisor is 0 (no hours, or a discount of 100): the price stays as it was.
std::optional<double> Precio_Linea(double Total, double Horas, double Dto, double Decimales);
// The sum of the line totals as their cells show them, rounded to `Decimales` (the currency's
// total decimals).
double Total_Obra(const std::vector<double>& Totales, double Decimales);

// A loaded line as its grid row shows it: description, hours (plain, empty for 0), price per
// hour (article format, always), discount (plain, empty for 0), total (article format, empty
// for 0), amounts in the currency `Moneda`.
using Textos = std::array<QString, 5>;
Textos Textos_Linea(const Universal::Linea_Obra& linea, const QString& Moneda);
// A grid row back into a line: the numbers read as typed (decimal comma or point; unreadable 0).
Universal::Linea_Obra Linea_De_Textos(const Textos& textos);

} // namespace InsObra
