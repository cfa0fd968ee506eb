/*
 * Decodes pictures from bytes read by the files layer, detecting the format from the content; a
 * failed read or decode gives a null picture.
 */
#include "platform/windows/images.h"

#include "platform/files.h"

namespace platform {

QImage imageFromFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

QPixmap pixmapFromFile(const QString& path)
{
    QPixmap pixmap;
    if (const auto bytes = readWholeFile(path))
        pixmap.loadFromData(*bytes);
    return pixmap;
}

} // namespace platform
