#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>

#include "platform/files.h"

// Pictures read through the files layer (platform::readWholeFile): a file that may not be read (a
// pipe, a folder, a link leading out of the data folder) gives an empty picture and is told once.
namespace platform {

inline QImage imageFromFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

inline QPixmap pixmapFromFile(const QString& path)
{
    QPixmap pixmap;
    if (const auto bytes = readWholeFile(path))
        pixmap.loadFromData(*bytes);
    return pixmap;
}

} // namespace platform
