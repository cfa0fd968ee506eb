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

// A picture a setting names (ticket, voucher, label and layout logos, the background): the path
// to read it from (through platform::imageFromFile), "" when missing or refused. A name inside
// the data folder, or a path the user picked in this till's file dialog (Recuerda_Imagen_Elegida
// keeps them in the till's own folder, "Logotipos.ini"). A path out of the data folder (a drive,
// an absolute path elsewhere, "..") gives "" with the reason in `motivo` ("está fuera de la
// carpeta de datos"); a missing picture gives "" without one. The reading (imageFromFile) refuses
// a pipe, a folder or a link leading out, and names it.
QString Ruta_Imagen(const QString& Ruta, QString* motivo = nullptr);
void Recuerda_Imagen_Elegida(const QString& Ruta);
// Ruta_Imagen, a refusal told once per picture and place (`donde`: "del logotipo del ticket").
QString Ruta_Imagen_O_Avisa(const QString& Ruta, const QString& donde);

// True when the name, upper-cased, is exactly LPT1-LPT3 or COM1-COM6.
bool Es_Puerto(const QString& Nombre);

// The path with doubled separators reduced, scanning left to right without overlap: "\\" after
// the first character (a network path keeps its leading pair) and "//" anywhere.
QString Quita_Barras_Dobles(const QString& Ruta);

} // namespace Basico
