#include "masters/Arts_Imagenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/conversiones.h"
#include "foundation/rutas.h"
#include "platform/files.h"

namespace Arts {

namespace {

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
    QString base = limpiaNombreImagen(nombre);
    if (base.isEmpty() || base.count(u'.') == base.size())
        base = QStringLiteral("_") + base;
    return base + u'.' + limpiaNombreImagen(extension);
}

QString Copia_Imagen(const QString& lblRuta, const QString& codigo)
{
    if (lblRuta.isEmpty())
        return QString();
    const QString origen = Basico::Ruta_Fichero(lblRuta);
    if (!QFileInfo(origen).isFile())
        return QString();
    const QString carpeta = carpetaImagenes(QStringLiteral("imagenes"));
    const QString destino = carpeta + u'/' + Nombre_Imagen(codigo, Basico::Extension_Fichero(lblRuta));
    // Never written through a folder that leads elsewhere (named at start): no picture kept.
    if (platform::unwritableFolderReason(carpeta))
        return QString();
    if (QFileInfo(origen).absoluteFilePath().compare(destino, Qt::CaseInsensitive) != 0) {
        QDir().mkpath(carpeta);
        const QString copia = destino + QStringLiteral(".tmp");
        QFile::remove(copia);
        if (QFile::copy(origen, copia)) {
            QFile::remove(destino);
            QFile::rename(copia, destino);
        }
    }
    return destino;
}

QString Ruta_Mostrada(const QString& Ruta)
{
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
    double r = double(marco.width()) / imagen.width();
    if (double(marco.height()) / imagen.height() < r)
        r = double(marco.height()) / imagen.height();
    return QSize(int(std::lround(imagen.width() * r)), int(std::lround(imagen.height() * r)));
}

} // namespace Arts
