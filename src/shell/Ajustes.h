#pragma once
#include <QString>
#include <optional>

// The main window's settings services that need no window of their own, and the settings its
// first activation reads.
namespace Principal {

// "¿Desea usar vales de devolución en vez de abonarlas?": Yes stores vouchers, No refunds.
void Configura_Devoluciones();

// Asks whether the sales window opens at start and writes "ConfIni.ini": "1" for Yes, "0" for
// No and Cancel. This file also marks that the first configuration was done.
void Configura_Inicio();
// True once "ConfIni.ini" exists.
bool Inicio_Configurado();
// True when "ConfIni.ini" says that the sales window opens at start.
bool Ventas_Al_Inicio();

// The background picture named by "Fondo.ini": its first line, whole (a path may hold commas),
// without the quotes when it is quoted. Nothing when the file is missing or the line empty.
std::optional<QString> Ruta_Fondo();

// True when "confcon.txt" asks for the tips at start (its first item is 1).
bool Consejos_Al_Inicio();

// Deletes the stale workgroup file "System.mdb" of the data folder.
void Borra_System();

} // namespace Principal
