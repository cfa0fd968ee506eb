#pragma once
#include <QIcon>

class QApplication;
class QWidget;

// The program on the desktop: its icon, Qt's own texts in Spanish, and the main window on the
// whole available screen.
namespace Principal {

// Vendaro's icon (the program, its windows and the launcher).
QIcon Icono_Vendaro();

// Loads Qt's Spanish translations (standard buttons, window menus, dialogs), gives every
// window the program's icon and has the memory a closed window held given back to the system.
// False when the translations are not installed.
bool Prepara_Escritorio(QApplication& aplicacion);

// Has what the program freed given back a second from now, when it has come to rest (a start's
// work done, a background task ended).
void Devuelve_Memoria_En_Reposo();

// Shows the window maximised on the available part of its screen.
void Muestra_Maximizada(QWidget* ventana);

} // namespace Principal
