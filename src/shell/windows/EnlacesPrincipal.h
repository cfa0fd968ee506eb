#pragma once

class MDIPrinc;

namespace Principal {

// Connects what the login asks of the main window (Acceso::Enlaces): Conecta_Servidor, the
// schema upgrade, the main window made, loaded and shown (deleted again when its load ended the
// program), its menus by rights, and the end of the program (the event loop's exit).
void Conecta_Enlaces();

// The main window made by the login, while it exists.
MDIPrinc* Ventana_Principal();

} // namespace Principal
