#pragma once

namespace Principal {

// Installs the menu-style chooser, the start-up assistant and its refill after a customer is
// saved, where the lower layers and the first activation call them.
void Instala_Ventanas_Menus();

} // namespace Principal
