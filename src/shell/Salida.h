#pragma once
#include <QString>
#include <functional>

// The end of the program: closing the main window.
namespace Principal {

inline const QString Pregunta_Salir = QStringLiteral("¿Realmente desea salir de la aplicación?");

// The close question of the main window (`titulo` is its caption), then the closing program
// "Cierre.exe", whatever the answer. True when the user answers Yes.
bool Confirma_Salida(const QString& titulo);

// Starts the closing program "Cierre.exe" of the program folder; a missing one is passed over.
void Ejecuta_Cierre();

// The unload of the main window: the transmission sender and the web-shop synchroniser when
// present, the pole display blanked (two blank lines), the closing record of the logged-in seller, the payment window's print options,
// the exit copy "dll.spa" of "Ventas.mdb" and the promotional program "Ruzadurov.exe" when
// present (on this data folder, --datos). A failing step never stops the others. The caller then ends the program.
void Descarga_Principal();

// Writes the payment window's print options to "FijaImpTicket.ini", one line each, 1 or 0.
void Graba_Fija_Imp_Ticket();

// Copies "Ventas.mdb" over "dll.spa" as a whole database (made beside, renamed over it). False
// (the old copy left whole) when it cannot: the user is told why (a database the start found
// damaged or that fails the quick check now is never copied; a folder under the copy's name),
// except for a missing "Ventas.mdb" or one another till holds. A "Ventas.mdb" unchanged (same
// file, size, time and change counter) since the copy last made of it, with that same copy in
// place, is not copied again.
bool Copia_Salida_Ventas();

// Records "Ventas.mdb" as its exit copy holds it (just brought back from "dll.spa" byte for
// byte): the next exit copies it only once it changes.
void Anota_Ventas_Igual_A_Copia();

// Runs `escribe`, a write of the program's own log to "Ventas.mdb" (its openings and closings),
// through Principal::Escritura_Propia: neither the safety copies nor the exit copy are due again
// for it alone, when nothing else wrote the database meanwhile. `escribe` tells whether it wrote.
void Escritura_Propia_Ventas(const std::function<bool()>& escribe);

} // namespace Principal
