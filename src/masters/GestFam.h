#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The article families with their pictures (table familia of "Ventas.mdb"), as the family
// editor keeps them. Names are found as the database compares text (letter case ignored).
namespace GestFam {

// The family names in name order (Null names left out, an empty one kept); the table is made
// when missing. Empty when it cannot be read.
QStringList Familias();
// The picture a family shows (its copy in "imagenes_familias"); "" for none; nullopt when no
// family has that name.
std::optional<QString> Imagen_Familia(const QString& nombre);

// Saves `nombre` as a new family (`elegida` empty) or as the new name of `elegida`, with the
// picture `lblRuta` copied into "imagenes_familias" under the family's name (a name that
// cannot be a file name is made one, always inside that folder). The message that refuses it,
// "" when saved.
QString Graba_Familia(const QString& elegida, const QString& nombre, const QString& lblRuta);

// Deletes the family; its picture file stays. False when the database failed.
bool Borra_Familia(const QString& nombre);

} // namespace GestFam
