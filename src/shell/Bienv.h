#pragma once
#include <QString>
#include <functional>

// The start-up steps before the login (frmBienv).
namespace Bienv {

// How long the start waits at most for the start-up program (milliseconds).
inline constexpr int kEsperaArranqueMs = 5000;
// Starts the start-up program "Arranque.exe" of the program folder and, when it started, waits
// while the process it started runs, at most `esperaMs` (it runs before any window shows); then
// the start goes on. A missing program is passed over without a wait, and so is any other
// process whose name holds "Arranque".
void Lanza_Arranque(int esperaMs = kEsperaArranqueMs);

// When "Ventas.mdb" is missing and its exit copy "dll.spa" is present, tells the user and brings
// it back from the copy (a whole copy or none). False when the copy failed (the user is told),
// or is no file (named as damaged, never restored from).
bool Restaura_Ventas();

// The databases before the login reads them: while no other program holds the data folder, the
// journals a crash left (dbfiles::removeStaleJournals); "dll.spa" brought back
// (Restaura_Ventas); then, unless another program holds the data folder (`otraInstancia`
// replaces that test when given) or an update is being installed, a missing "Ventas.mdb"
// offered from its sound copies, newest first (also when "dll.spa" failed: a copy that fails is
// passed over for the next); the first start's files; then what the start writes into before the
// main window shows checked before it writes (Principal::Revisa_Bases_Antes_Del_Acceso; `avance`
// tells its steps), leaving the whole checks and the safety copies due (Toma_Copia_Pendiente)
// for after the main window shows. False (the user was told)
// when "Ventas.mdb" is still missing after a copy of it failed (the message names the copies
// tried; nothing is then made in its place) or the first start's files could not be made.
bool Prepara_Bases(const std::function<bool()>& otraInstancia, const std::function<void(int, int)>& avance = {});
// True when the last Prepara_Bases left the check and copies of the databases due (no other
// instance, no update); the main window takes it once.
bool Toma_Copia_Pendiente();

} // namespace Bienv
