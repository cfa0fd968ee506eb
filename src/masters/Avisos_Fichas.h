#pragma once
#include <functional>
#include <vector>

// Steps that windows of higher areas register to hear that a card saved a record: the document
// editor refills its party names after the customer or supplier card saved one.
namespace Clientes {
// Run, in order of registration, after the customer card saved a customer.
std::vector<std::function<void()>>& Al_Grabar();
void Avisa_Grabacion();
} // namespace Clientes

namespace Provs {
// Run, in order of registration, after the supplier card saved a supplier.
std::vector<std::function<void()>>& Al_Grabar();
void Avisa_Grabacion();
} // namespace Provs
