#pragma once
#include <QString>

namespace Basico {

// The maker's web site, ending in "/": the first line of "Ruzadurov.ini" in the program folder
// when it holds an http or https address, otherwise https://www.example.com/.
QString Direccion_Web();

// Opens a web page in the desktop's browser. When none takes it the user is told, on screen,
// that the page could not be opened (No_Abre_Pagina); false then.
bool Abre_Pagina(const QString& direccion);
QString No_Abre_Pagina(const QString& direccion);

} // namespace Basico
