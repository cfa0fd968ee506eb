/*
 * Starts the promotional program and shows its single window until the event loop ends.
 */
#include <QApplication>

#include "platform/files.h"
#include "platform/qt_paths.h"
#include "platform/windows/desktopopener.h"
#include "platform/windows/qtmessages.h"
#include "promo/windows/Form1.h"

int main(int argc, char* argv[])
{
    // Needed before QApplication too, because its constructor already loads the platform plugin.
    platform::useInstalledQtPaths();
    QApplication app(argc, argv);
    platform::useInstalledQtPaths();
    QApplication::setApplicationName(QStringLiteral("Ruzadurov"));
    platform::installQtMessages();
    platform::installDesktopOpener();
    // A false result ends the program with code 1 before any window is built.
    if (!platform::startDataFolder(QCoreApplication::arguments()))
        return 1;
    Form1 window;
    window.show();
    return app.exec();
}
