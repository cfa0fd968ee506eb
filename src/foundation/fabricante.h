#pragma once
#include <QString>

namespace Basico {

// The maker's web site, ending in "/": the first line of "Ruzadurov.ini" in the program folder
// when it holds an http or https address, otherwise https://www.example.com/.
QString Direccion_Web();

} // namespace Basico
