/*
 * Sets Qt's paths before QApplication loads its plugins, then runs the event loop unless
 * Arranca_Programa returns an exit code.
 */
#include <QApplication>

#include "platform/qt_paths.h"
#include "shell/windows/programa.h"

int main(int argc, char* argv[])
{
    platform::useInstalledQtPaths();
    QApplication app(argc, argv);
    if (const auto fin = Principal::Arranca_Programa(app))
        return *fin;
    return app.exec();
}
