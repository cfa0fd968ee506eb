#pragma once
#include <QString>

// Where the data and settings files are: names resolved against the data folder.
namespace Basico {

// The path of a data or settings file: the data folder, '/', and the name with '\' as '/',
// its existing file matched regardless of case. Pure: nothing else changes.
// Left as given: a name holding ':' and a port name (Es_Puerto). A name beginning with '/' is
// already a full path: only its case is matched. One leading '\' is dropped.
QString Ruta_Fichero(QString Nombre);

// The ticket settings files of a series: while the per-till switch is on, a file of the till's
// own folder (platform::localFolder), so tills sharing one data folder each keep their own;
// otherwise Ruta_Fichero.
QString Ruta_Fichero_Local(const QString& Nombre);

// The per-till switch file "Abre_En_Local.ini", kept in the till's own folder.
QString Fichero_Abre_En_Local();
// True when the switch file has a first line worth 1.
bool Abre_En_Local();

// True when the name, upper-cased, is exactly LPT1-LPT3 or COM1-COM6.
bool Es_Puerto(const QString& Nombre);

// The path with doubled separators reduced, scanning left to right without overlap: "\\" after
// the first character (a network path keeps its leading pair) and "//" anywhere.
QString Quita_Barras_Dobles(const QString& Ruta);

} // namespace Basico
