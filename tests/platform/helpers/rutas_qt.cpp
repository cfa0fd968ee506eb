// Prints the folders Qt loads plugins from, one a line, as a program of the system starts.
// With "--sin-fijar" it starts as Qt would by itself.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "platform/qt_paths.h"

int main(int argc, char* argv[])
{
    const bool fijar = !(argc > 1 && std::strcmp(argv[1], "--sin-fijar") == 0);
    if (fijar)
        platform::useInstalledQtPaths();
    QCoreApplication app(argc, argv);
    if (fijar)
        platform::useInstalledQtPaths();
    for (const QString& ruta : QCoreApplication::libraryPaths())
        std::printf("%s\n", qPrintable(ruta));
    return 0;
}
