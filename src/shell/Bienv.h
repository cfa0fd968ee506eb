#pragma once
#include <QString>

// The start-up steps before the login (frmBienv).
namespace Bienv {

// Starts the start-up program "Arranque.exe" of the program folder and waits while a process
// whose name holds "Arranque" runs (it runs before any window shows). A missing program is
// passed over.
void Lanza_Arranque();

// When "Ventas.mdb" is missing and its exit copy "dll.spa" is present, tells the user and brings
// it back from the copy (a whole copy or none). False when the copy failed (the user is told).
bool Restaura_Ventas();

} // namespace Bienv
