#pragma once
#include <QString>

#include "platform/messages.h"

// Notices a start has to tell, kept in a file of the data folder (UTF-8) from before the work
// they tell of is committed until the user has answered them: a start ended on the way (killed,
// a power cut) tells them at the next one.
namespace Avisos_Pendientes {

// Adds `texto` to the notices kept under `fichero` (a file name of the data folder), on a line
// of its own. False when it could not be written.
bool Anota(const QString& fichero, const QString& texto);
// Replaces what is kept under `fichero` ("" removes the file).
bool Guarda(const QString& fichero, const QString& texto);
// What is kept under `fichero` ("" when nothing).
QString Lee(const QString& fichero);
// Shows what is kept under `fichero` as one notice and, once answered, forgets it.
void Muestra(const QString& fichero, platform::MsgIcon icono = platform::MsgIcon::Exclamation);

} // namespace Avisos_Pendientes
