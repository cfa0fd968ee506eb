#include <QApplication>

#include "platform/windows/desktopopener.h"
#include "platform/windows/qtmessages.h"
#include "shell/Acceso.h"
#include "shell/windows/EnlacesPrincipal.h"
#include "shell/windows/FijaImpresora.h"
#include "shell/windows/escritorio.h"
#include "shell/windows/frmBienv.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    Principal::Prepara_Escritorio(app);
    platform::installQtMessages();
    platform::installDesktopOpener();
    Principal::Instala_Fija_Impresora();

    Principal::Conecta_Enlaces();
    frmBienv::Arranca();
    if (Acceso::Programa_Terminado())
        return 0;
    return app.exec();
}
