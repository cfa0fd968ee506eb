#pragma once
#include <QString>

namespace Basico {

// True for a plain file name of the data folder: not empty, no folder part (no '/', '\' or
// ':'), no way up (".."), no control character. Names built from stored values (a series in a
// settings file's name) pass it before they name a file.
bool Nombre_Fichero_Seguro(const QString& Nombre);

} // namespace Basico
