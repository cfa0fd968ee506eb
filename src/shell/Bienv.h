#pragma once
#include <QString>
#include <functional>

// The start-up steps before the login (frmBienv).
namespace Bienv {

// Starts the start-up program "Arranque.exe" of the program folder and waits while a process
// whose name holds "Arranque" runs (it runs before any window shows). A missing program is
// passed over.
void Lanza_Arranque();

// When "Ventas.mdb" is missing and its exit copy "dll.spa" is present, tells the user and brings
// it back from the copy (a whole copy or none). False when the copy failed (the user is told).
bool Restaura_Ventas();

// The databases before the login reads them: while no other program holds the data folder, the
// journals a crash left (dbfiles::removeStaleJournals); "dll.spa" brought back
// (Restaura_Ventas); then, unless another program holds the data folder (`otraInstancia`
// replaces that test when given) or an update is being installed, a missing
// "Ventas.mdb" offered from its sound copies, newest first (also when "dll.spa" failed: a copy
// that fails is passed over for the next); the first start's files; then every database checked
// and copied (the integrity check and safety copies). False (the user was told) when
// "Ventas.mdb" is still missing after a copy of it failed (the message names the copies tried;
// nothing is then made in its place) or the first start's files could not be made.
bool Prepara_Bases(const std::function<bool()>& otraInstancia);

} // namespace Bienv
