#include "shell/Salida.h"

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "pos/ConfTicket.h"
#include "shell/Acceso.h"

namespace Principal {

bool Confirma_Salida(const QString& titulo)
{
    const bool sale = platform::pregunta(Pregunta_Salir, titulo);
    Ejecuta_Cierre();
    return sale;
}

void Ejecuta_Cierre()
{
    platform::startProgram(platform::programFile(QStringLiteral("Cierre.exe")));
}

void Descarga_Principal()
{
    // Each program only when present: startProgram passes over a missing one.
    platform::startProgram(platform::programFile(QStringLiteral("sTransmite.exe")));
    const QString web = platform::programFile(QStringLiteral("SincronizaWeb.exe"));
    if (platform::fileExists(Basico::Ruta_Fichero(QStringLiteral("conf_exp_web.ini"))))
        platform::startProgram(web);
    // The pole display is left blank.
    ConfTicket::Imprime_Visor(QStringLiteral(" "), false);
    ConfTicket::Imprime_Visor(QStringLiteral(" "), false);
    Acceso::Graba_Cierre(Basico::Vendedor_Actual);
    Graba_Fija_Imp_Ticket();
    Copia_Salida_Ventas();
    platform::startProgram(platform::programFile(QStringLiteral("Ruzadurov.exe")),
                           {QString::fromLatin1(platform::kDataFolderOption), platform::dataFolder()});
}

void Graba_Fija_Imp_Ticket()
{
    platform::writeLinesOrTell(Basico::Ruta_Fichero(QStringLiteral("FijaImpTicket.ini")),
                               {platform::settingsNumber(Basico::boImprimir ? 1 : 0),
                                platform::settingsNumber(Basico::boDesglosa ? 1 : 0)});
}

bool Copia_Salida_Ventas()
{
    auto db = Basico::abreVentas();
    return db && db->backupTo(Basico::Ruta_Fichero(QStringLiteral("dll.spa")));
}

} // namespace Principal
