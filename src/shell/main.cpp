#include <QApplication>
#include <QPointer>

#include "foundation/actualiza.h"
#include "platform/windows/desktopopener.h"
#include "platform/windows/qtmessages.h"
#include "shell/Acceso.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmBienv.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    platform::installQtMessages();
    platform::installDesktopOpener();

    // What the login asks of the main window.
    static QPointer<MDIPrinc> principal;
    auto& enlaces = Acceso::Enlaces();
    enlaces.Termina = [] { QCoreApplication::exit(0); };
    enlaces.Actualiza = [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Principal::Actualiza();
        QApplication::restoreOverrideCursor();
    };
    enlaces.Muestra_Principal = [] {
        principal = new MDIPrinc;
        principal->setAttribute(Qt::WA_DeleteOnClose);
        principal->show();
        return true;
    };
    enlaces.Muestra_Opciones = [] {
        if (principal)
            principal->Muestra_Opciones();
    };
    frmBienv::Arranca();
    if (Acceso::Programa_Terminado())
        return 0;
    return app.exec();
}
