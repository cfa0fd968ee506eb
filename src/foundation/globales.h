#pragma once
#include <QString>

// State of the running program shared by every area.
namespace Basico {

// The logged-in seller and the seller's permission profile ("" without seller login).
extern QString Vendedor_Actual;
extern QString Perfil_Actual;
// The answer of the program password prompt at start.
extern bool Password_Correcto;

} // namespace Basico
