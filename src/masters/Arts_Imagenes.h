#pragma once
#include <QSize>
#include <QString>

// Pictures of articles and families: the copies kept in "imagenes" and "imagenes_familias" of
// the data folder, named after the article code or the family name.
namespace Arts {

// The file name of a picture copy: `nombre` with '\' and '/' (and every other character a file
// name cannot hold) as '_', '.', and the extension. It always names a file inside its folder.
QString Nombre_Imagen(const QString& nombre, const QString& extension);

// Copies the picture file `origen` into `carpeta`, a picture folder of the data folder, as
// `nombre`, whole or not at all (the folder made when missing; nothing copied when `origen` is
// that file). "" when done; else why not, naming the folder and the reason in Spanish: a folder
// that leads elsewhere (platform::unwritableFolderReason), one that may not be written into, a
// full disk, a picture that cannot be read.
QString Guarda_Imagen(const QString& origen, const QString& carpeta, const QString& nombre);

// The picture step of a save: the chosen picture `lblRuta` copied into "imagenes" under the
// article code (not copied again when it is that copy already). Gives the Ruta to store: the
// copy's full path, or "" when nothing is chosen or the chosen file is gone. When the copy
// cannot be made (Guarda_Imagen) it gives "" and the reason in `error`: the save is refused.
QString Copia_Imagen(const QString& lblRuta, const QString& codigo, QString* error = nullptr);

// The picture file a stored Ruta shows: the file of the same name in "imagenes" of the data
// folder ("imagenes_familias" for a family); "" for an empty Ruta.
QString Ruta_Mostrada(const QString& Ruta);
QString Ruta_Mostrada_Familia(const QString& Ruta);

// Whether a path names a picture file (a .bmp, .jpg, .jpeg, .png or .gif file whose contents
// begin as that kind does): only such files are drawn or handed to the system to open.
bool Es_Imagen(const QString& ruta);

// The size a picture is drawn at in a frame: scaled, keeping its proportions, until it meets
// the frame's width or height (the width ratio on a tie).
QSize Escala_Imagen(const QSize& marco, const QSize& imagen);

} // namespace Arts
