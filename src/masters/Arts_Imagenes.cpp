/*
 * Names the copies kept of article and family pictures, writes them, finds them again and decides
 * how they are drawn. On a save, Copia_Imagen resolves the chosen path, builds the file name from
 * the code and hands both to Guarda_Imagen, where an empty text means success. For display, the
 * Ruta_Mostrada functions keep just the file name of a stored path and look for it under the
 * present data folder. No state is kept between calls.
 */
#include "masters/Arts_Imagenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "foundation/conversiones.h"
#include "foundation/rutas.h"
#include "platform/files.h"

namespace Arts {

namespace {

// Characters are swapped one for one, so the length stays: "A/B:1" becomes "A_B_1".
QString limpiaNombreImagen(const QString& texto)
{
    QString limpio;
    for (QChar c : texto)
        limpio += (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c)) ? u'_' : c;
    return limpio;
}

QString carpetaImagenes(const QString& carpeta)
{
    return QDir::cleanPath(Basico::Ruta_Fichero(QString()) + u'/' + carpeta);
}

// The name after the last '\' or '/'.
QString soloNombre(const QString& ruta)
{
    const qsizetype barra = std::max(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/'));
    return ruta.mid(barra + 1);
}

} // namespace

QString Nombre_Imagen(const QString& nombre, const QString& extension)
{
    // An empty name, or one made of dots alone, gets a leading underscore: ".." with "jpg" gives
    // "_...jpg". The extension is cleaned too, so a separator in it cannot lead into another
    // folder.
    QString base = limpiaNombreImagen(nombre);
    if (base.isEmpty() || base.count(u'.') == base.size())
        base = QStringLiteral("_") + base;
    return base + u'.' + limpiaNombreImagen(extension);
}

QString Guarda_Imagen(const QString& origen, const QString& carpeta, const QString& nombre)
{
    QString donde;
    if (const auto motivo = platform::unwritableFolderReason(carpeta, &donde))
        return QStringLiteral("La carpeta %1 %2: no se guardan imágenes en ella. Bórrela o sustitúyala por una carpeta.")
            .arg(QDir::toNativeSeparators(donde), *motivo);
    const QString destino = QDir::cleanPath(carpeta + u'/' + nombre);
    // Choosing the stored copy itself counts as done, without reading or rewriting it. Letter case
    // is ignored, so "a1.JPG" and "A1.jpg" are taken as the same file.
    if (QFileInfo(origen).absoluteFilePath().compare(destino, Qt::CaseInsensitive) == 0)
        return QString();
    QFile f;
    QString rechazo;
    if (!platform::openForReading(f, origen, &rechazo))
        return rechazo.isEmpty() ? QStringLiteral("No se puede leer la imagen %1.").arg(QDir::toNativeSeparators(origen))
                                 : rechazo;
    // The whole picture is in memory before the destination is touched, so a failed read leaves an
    // earlier copy intact. readAll gives no failure result of its own, hence the look at
    // f.error().
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("No se puede leer la imagen %1.").arg(QDir::toNativeSeparators(origen));
    // mkpath reports just true or false. errno is cleared first so that a value left by an earlier
    // call isn't taken for its reason; if it stays 0, EACCES stands in.
    errno = 0;
    int err = QDir().mkpath(carpeta) ? 0 : (errno ? errno : EACCES);
    if (!err)
        err = platform::writeFileWhole(destino, bytes);
    if (!err)
        return QString();
    QString motivo;
    switch (err) {
    case EACCES:
    case EPERM:
        motivo = QStringLiteral("la carpeta no admite escritura (no hay permiso para escribir en ella)");
        break;
    case EROFS:
        motivo = QStringLiteral("la carpeta está en un disco de solo lectura");
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        motivo = QStringLiteral("no hay espacio en el disco");
        break;
    case EISDIR:
        motivo = QStringLiteral("en ella hay una carpeta llamada %1").arg(QFileInfo(destino).fileName());
        break;
    case ENOENT:
    case ENOTDIR:
        motivo = QStringLiteral("la carpeta no existe y no se ha podido crear");
        break;
    default:
        motivo = QStringLiteral("error de escritura en el disco (%1)").arg(err);
    }
    return QStringLiteral("No se ha podido guardar la imagen en la carpeta %1: %2.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(carpeta)), motivo);
}

QString Copia_Imagen(const QString& lblRuta, const QString& codigo, QString* error)
{
    // Clearing the text first lets the caller tell the two empty results apart: with a reason the
    // copy failed, without one there is no picture to store.
    if (error)
        error->clear();
    if (lblRuta.isEmpty())
        return QString();
    const QString origen = Basico::Ruta_Fichero(lblRuta);
    if (!QFileInfo(origen).isFile())
        return QString();
    const QString carpeta = carpetaImagenes(QStringLiteral("imagenes"));
    const QString nombre = Nombre_Imagen(codigo, Basico::Extension_Fichero(lblRuta));
    const QString fallo = Guarda_Imagen(origen, carpeta, nombre);
    if (!fallo.isEmpty()) {
        if (error)
            *error = fallo;
        return QString();
    }
    return carpeta + u'/' + nombre;
}

QString Ruta_Mostrada(const QString& Ruta)
{
    // "D:\fotos\A1.jpg" gives "A1.jpg" inside "imagenes". A path ending in a separator has no
    // name, and "." or ".." would point at a folder, so these give "". Whether the file exists is
    // not checked here.
    const QString nombre = soloNombre(Ruta);
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        return QString();
    return carpetaImagenes(QStringLiteral("imagenes")) + u'/' + nombre;
}

QString Ruta_Mostrada_Familia(const QString& Ruta)
{
    const QString nombre = soloNombre(Ruta);
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        return QString();
    return carpetaImagenes(QStringLiteral("imagenes_familias")) + u'/' + nombre;
}

bool Es_Imagen(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.isFile())
        return false;
    QFile f;
    if (!platform::openForReading(f, ruta))
        return false;
    // Eight bytes cover the longest signature tested, that of PNG. Extension and contents must
    // agree: PNG data in a file named .jpg is refused, as is a file too short for its signature.
    const QByteArray cabecera = f.read(8);
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("bmp"))
        return cabecera.startsWith("BM");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return cabecera.startsWith("\xFF\xD8\xFF");
    if (ext == QLatin1String("png"))
        return cabecera.startsWith("\x89PNG\r\n\x1A\n");
    if (ext == QLatin1String("gif"))
        return cabecera.startsWith("GIF8");
    return false;
}

QSize Escala_Imagen(const QSize& marco, const QSize& imagen)
{
    if (imagen.width() <= 0 || imagen.height() <= 0)
        return QSize();
    // The smaller ratio wins, so both sides fit. A 400x100 picture in a 200x100 frame has ratios
    // 0.5 and 1 and is drawn at 200x50; smaller pictures are enlarged.
    double r = double(marco.width()) / imagen.width();
    if (double(marco.height()) / imagen.height() < r)
        r = double(marco.height()) / imagen.height();
    return QSize(int(std::lround(imagen.width() * r)), int(std::lround(imagen.height() * r)));
}

} // namespace Arts
