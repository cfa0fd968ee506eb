#include "platform/qt_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>

namespace platform {

void useInstalledQtPaths()
{
    // Read before the application object exists, the folder is Qt's own: a "qt.conf" beside the
    // program, read once the object exists, cannot move it.
    static const QString installed = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (!QCoreApplication::instance()) {
        // The environment's folders would be added to the list, and read by plugins themselves;
        // the platform plugin is loaded while the application object is made, from this folder.
        qunsetenv("QT_PLUGIN_PATH");
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QFile::encodeName(QDir(installed).filePath(QStringLiteral("platforms"))));
    }
    // Making the application object adds the program's folder to a list set before it: set again
    // after it, the list is final.
    QCoreApplication::setLibraryPaths({installed});
}

} // namespace platform
