#pragma once

// Commands of the main window that open no window of their own.
namespace Principal {

// Starts the import tool "Rorozuz.exe" of the program folder, not waited for; tells the user
// when it is not there.
void Ejecuta_Rorozuz();

// Opens the user manual "Manual.pdf" of the program folder with the desktop's viewer; warns when
// it cannot be opened.
void Abre_Manual();

} // namespace Principal
