#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>

// Pictures read through the files layer (platform::readWholeFile): a file that may not be read (a
// pipe, a folder, a link leading out of the data folder) gives an empty picture and is told once.
namespace platform {

QImage imageFromFile(const QString& path);
QPixmap pixmapFromFile(const QString& path);

} // namespace platform
