/*
 * Prepares Qt and the data folder, then hands control to the import menu and its event loop,
 * returning 1 if the folder or the menu fails to start.
 */
#include <QApplication>

#include "importer/windows/frmMenu.h"
#include "platform/files.h"
#include "platform/qt_paths.h"
#include "platform/windows/qtmessages.h"

int main(int argc, char* argv[])
{
    platform::useInstalledQtPaths();
    QApplication app(argc, argv);
    platform::useInstalledQtPaths();
    QApplication::setApplicationName(QStringLiteral("Rorozuz"));
    platform::installQtMessages();
    if (!platform::startDataFolder(QCoreApplication::arguments()))
        return 1;
    frmMenu menu;
    if (!menu.Entrar())
        return 1;
    return app.exec();
}
