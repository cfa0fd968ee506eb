#pragma once
#include <QString>
#include <array>

// State of the running program shared by every area.
namespace Basico {

// The logged-in seller and the seller's permission profile ("" without seller login).
extern QString Vendedor_Actual;
extern QString Perfil_Actual;
// The answer of the program password prompt at start.
extern bool Password_Correcto;

// Taxes of the current series (Carga_Impuestos, Carga_Impuestos_Serie): entries 1 and 2 are
// tax 1 and tax 2 (names, rates in percent); entry 0 is not used.
extern std::array<QString, 3> Nombres_Impuestos;
extern std::array<float, 3> Tasas_Impuestos;
extern float Retencion_Impuestos;

} // namespace Basico
