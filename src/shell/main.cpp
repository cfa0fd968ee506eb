#include <QApplication>

#include "platform/windows/qtmessages.h"
#include "shell/windows/MDIPrinc.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    platform::installQtMessages();
    MDIPrinc window;
    window.show();
    return app.exec();
}
