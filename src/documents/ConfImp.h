#pragma once
#include <QString>
#include <QStringList>

// Print layouts of the documents: one settings file per document type and series
// ("ConfImpAlb.ini", "ConfImpAlbB.ini"), its values read as lines.
namespace ConfImp {

// The layout file in use (a name in the data folder).
QString& Fichero();
// The values of the layout file last loaded, entry 1 first.
QStringList& Lineas_Conf_Impresion();
// Entry i (from 1) of the loaded layout; "" beyond its end.
QString Linea_Conf_Impresion(int i);

// Loads a layout file of the data folder; the template "ModeloConfImp.ini" when it is missing.
// A name that would leave the data folder, or neither file readable: the loaded values stay.
void Lee_Configuraciones_Impresion(const QString& Archivo);

// The layout file of a series: the base name up to its first "." followed by the series and
// ".ini", copied from the base file when missing. A series that holds "/", "\", ":" or ".."
// never names a file: the base file is used. The name becomes Fichero().
void Fichero_Serie(const QString& NombreF, const QString& Serie);

} // namespace ConfImp
