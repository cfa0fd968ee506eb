#pragma once
#include <QString>

// Where the data and settings files are: names resolved against the data folder.
namespace Basico {

// The path of a data or settings file: the data folder, '/', and the name with '\' as '/',
// its existing file matched regardless of case. Makes the data folder current.
// Left as given, with no folder change: a name holding ':' and a port name (Es_Puerto). A name
// beginning with '/' is already a full path: only its case is matched. A leading '\' is
// removed from the caller's variable (only the first one).
QString Ruta_Fichero(QString& Nombre);
QString Ruta_Fichero(const QString& Nombre);

// As Ruta_Fichero, except that while the per-till switch is on (Abre_En_Local) the name is
// given back bare (a leading '\' kept), to be found in the current folder through the
// platform's file functions. For the ticket settings files.
QString Ruta_Fichero_Local(QString& Nombre);
QString Ruta_Fichero_Local(const QString& Nombre);

// True when "Abre_En_Local.ini" in the current folder has a first line worth 1.
bool Abre_En_Local();

// True when the name, upper-cased, is exactly LPT1-LPT3 or COM1-COM6.
bool Es_Puerto(const QString& Nombre);

// The path with doubled separators reduced, scanning left to right without overlap: "\\" after
// the first character (a network path keeps its leading pair) and "//" anywhere.
QString Quita_Barras_Dobles(const QString& Ruta);

} // namespace Basico
