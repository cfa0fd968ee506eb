#pragma once
#include <QString>

// The general settings service.
namespace ConfGral {

// The data folder with a final '/'; the result is also kept in RutaDef. The server folder of
// "Conf_Red.ini" takes no part in it.
QString Ruta_Servidor();

// The last folder handed out by Ruta_Servidor, or the server folder accepted in the general
// settings window.
extern QString RutaDef;

} // namespace ConfGral
