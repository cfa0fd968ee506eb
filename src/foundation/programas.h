#pragma once

// Helper programs of the desktop started by the windows.
namespace Basico {

// Starts the on-screen keyboard "osk.exe"; when it cannot be started, "teclado.bat".
// No waiting, no message.
void Abre_Teclado();

} // namespace Basico
