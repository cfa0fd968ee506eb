#include "shell/Comandos.h"

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "shell/carpeta_programa.h"

namespace Principal {

void Ejecuta_Rorozuz()
{
    const QString programa = En_Carpeta_Programa(QStringLiteral("Rorozuz.exe"));
    if (!platform::programPresent(programa)) {
        platform::msgBox(QStringLiteral("No se encuentra el programa de importación Rorozuz en la carpeta del programa."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         QStringLiteral("Atención"));
        return;
    }
    platform::startProgram(programa);
}

void Abre_Manual()
{
    const QString manual = En_Carpeta_Programa(QStringLiteral("Manual.pdf"));
    if (platform::fileExists(manual) && platform::openDocument(manual))
        return;
    platform::msgBox(QStringLiteral("Es preciso instalar Adobe Reader para poder consultar el manual"),
                     platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                     QStringLiteral("Atención"));
}

} // namespace Principal
