#pragma once
#include <QDir>
#include <QString>

#include "platform/files.h"

namespace Principal {

// A file of the program folder (a name written with '\' keeps its subfolders): the folder and
// the name joined with one separator, also at the root; an existing file in its own letter case.
inline QString En_Carpeta_Programa(const QString& nombre)
{
    return platform::resolveCase(QDir(platform::programFolder()).filePath(platform::nativeName(nombre)));
}

} // namespace Principal
