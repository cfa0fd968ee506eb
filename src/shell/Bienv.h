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

// The databases before the login reads them: "dll.spa" brought back (Restaura_Ventas); then,
// unless another instance runs on this computer or an update is being installed, a missing
// "Ventas.mdb" offered from its sound copy; the first start's files; then what the login needs
// of "Ventas.mdb" checked (Principal::Revisa_Ventas_Antes_Del_Acceso), leaving the whole check
// and the safety copies due (Toma_Copia_Pendiente) for after the main window shows. False (the
// user was told) when "Ventas.mdb" could not be brought back from "dll.spa" (nothing is then
// made in its place) or the first start's files could not be made.
bool Prepara_Bases(const std::function<bool()>& otraInstancia);
// True when the last Prepara_Bases left the check and copies of the databases due (no other
// instance, no update); the main window takes it once.
bool Toma_Copia_Pendiente();

} // namespace Bienv
