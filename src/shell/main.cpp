#include <QApplication>

#include "platform/windows/desktopopener.h"
#include "platform/windows/qtmessages.h"
#include "shell/windows/MDIPrinc.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    platform::installQtMessages();
    platform::installDesktopOpener();
    MDIPrinc window;
    window.show();
    return app.exec();
}
