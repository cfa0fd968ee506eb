#include <QApplication>

#include "shell/windows/MDIPrinc.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    MDIPrinc window;
    window.show();
    return app.exec();
}
