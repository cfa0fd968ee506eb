#pragma once
#include <optional>

class QApplication;

namespace Principal {

// The program's start on `app` (its arguments name the data folder): the desktop, the links
// between the areas, the login and the main window. The exit code when the program already
// ended (no data folder, the login cancelled); nothing when the event loop is to run.
std::optional<int> Arranca_Programa(QApplication& app);

// Vouchers: printed on the ticket printer, picked in the payment windows, and issued for a
// return inside the save of its ticket (till and desk).
void Instala_Vales();

} // namespace Principal
