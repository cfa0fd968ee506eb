#pragma once
#include <QString>

// The general settings service.
namespace ConfGral {

// The data folder (the program folder) with a final '/'. Makes it the current folder and
// stores the result in RutaDef.
QString Ruta_Servidor();

// The last folder handed out by Ruta_Servidor, or the server folder accepted in the general
// settings window.
extern QString RutaDef;

} // namespace ConfGral
