#include <QApplication>
#include <QMainWindow>

#include "platform/files.h"
#include "platform/windows/qtmessages.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rorozuz"));
    platform::installQtMessages();
    if (!platform::startDataFolder(QCoreApplication::arguments()))
        return 1;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Rorozuz"));
    window.show();
    return app.exec();
}
