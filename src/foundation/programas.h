#pragma once
#include <QString>
#include <QStringList>

// Helper programs of the desktop started by the windows: the text editor, the calculator and
// the on-screen keyboard. Each is looked for only in the program's own folder and in the
// system's program folders of the PATH, never in the data folder (nor in a folder inside it,
// nor in a relative PATH entry). When the desktop's program is missing, the installation's own
// script of the program folder runs instead ("bloc_notas.sh", "calculadora.sh", "teclado.sh");
// when that is missing too, the user is told which package to install. Nothing is waited for.
namespace Basico {

void Abre_Bloc_Notas();
void Abre_Calculadora();
void Abre_Teclado();

// The folders a helper program may run from, in search order.
QStringList Carpetas_Herramientas();

// Test seam: the program's own folder (empty gives the running program's folder back).
void Fija_Carpeta_Herramientas(const QString& Carpeta);

} // namespace Basico
