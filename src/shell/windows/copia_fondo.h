#pragma once

// The check and safety copies of the databases, after the main window shows.
namespace Principal {

// Starts Principal::Copia_Bases_Cambiadas in a background thread; when it ends, each database
// it found damaged is offered for restore on the main thread. A copy already running is left
// to run.
void Copia_Bases_En_Fondo();
// Waits until the background copy has ended and its offers were made.
void Espera_Copia_En_Fondo();
// Stops the background copy after the file in hand (an unfinished copy leaves the earlier ones
// as they were) and waits for it; nothing is offered. The main window calls it as it goes.
void Detiene_Copia_En_Fondo();

} // namespace Principal
