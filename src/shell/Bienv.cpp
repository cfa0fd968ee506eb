#include "shell/Bienv.h"

#include <QElapsedTimer>
#include <QThread>
#include <utility>

#include "documents/ConfImp.h"
#include "foundation/bases.h"
#include "foundation/db_files.h"
#include "foundation/revision_bases.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "shell/Salida.h"

namespace Bienv {

namespace {
bool g_copiaPendiente = false;
}

void Lanza_Arranque(int esperaMs)
{
    const auto pid = platform::startProgramProcess(platform::programFile(QStringLiteral("Arranque.exe")));
    if (!pid || *pid <= 0)
        return;
    // Only the process started here is waited for, with a short pause between looks to keep the
    // processor free; no window is shown yet, so the wait is short: one that hangs never holds
    // the start, and another program of that name is none of its business.
    QElapsedTimer espera;
    espera.start();
    while (platform::processAlive(*pid) && espera.elapsed() < esperaMs)
        QThread::msleep(50);
}

bool Restaura_Ventas()
{
    const QString ventas = Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"));
    const QString copia = Basico::Ruta_Fichero(QStringLiteral("dll.spa"));
    if (platform::fileExists(ventas) || !platform::fileExists(copia))
        return true;
    // A copy that is no file was named as damaged where it was looked for: no restore from it.
    if (platform::unreadableFileReason(copia))
        return false;
    platform::msgBox(QStringLiteral("No se encuentra la base de datos Ventas.mdb.") + QStringLiteral("\r\n")
                         + QStringLiteral("Se recuperará de la copia guardada a la salida del programa (dll.spa)."),
                     platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
    // Byte for byte, checked first; a journal left beside the missing file is set aside.
    QString motivo;
    if (Principal::Restaura_Copia(QStringLiteral("Ventas.mdb"), QStringLiteral("dll.spa"), &motivo)) {
        Principal::Anota_Ventas_Igual_A_Copia();
        return true;
    }
    platform::aviso(QStringLiteral("No se pudo recuperar Ventas.mdb de la copia dll.spa.") + QStringLiteral("\r\n") + motivo);
    return false;
}

bool Prepara_Bases(const std::function<bool()>& otraInstancia, const std::function<void(int, int)>& avance)
{
    g_copiaPendiente = false;
    // What a start cut short (a crash, a power cut) left half-made.
    dbfiles::removeLeftovers(platform::dataFolder());
    bool otra;
    {
        // Another program on this data folder, not another run of this program file.
        const platform::DataFolderAlone solo;
        otra = otraInstancia ? otraInstancia() : !solo.held();
        if (solo.held() && !otra)
            dbfiles::removeStaleJournals(platform::dataFolder());
    }
    const QString ventas = QStringLiteral("Ventas.mdb");
    QStringList probadas;
    if (!Restaura_Ventas())
        probadas << QStringLiteral("dll.spa");
    // The update marker ends the start before any database is tested (the main window's load
    // tells it).
    const bool revisa = !platform::fileExists(platform::programFile(QStringLiteral("Vendaro.new"))) && !otra;
    // A copy that failed is passed over for the next one.
    if (revisa || !probadas.isEmpty())
        probadas << Principal::Revisa_Ventas_Ausente();
    if (!probadas.isEmpty() && !platform::fileExists(Basico::Ruta_Fichero(ventas))) {
        // Never an empty master database in place of one whose copies could not be used.
        platform::msgBox(QStringLiteral("No se ha podido recuperar la base de datos Ventas.mdb de ninguna de sus copias "
                                        "(se han probado: %1). El programa se cerrará.")
                             .arg(probadas.join(QStringLiteral(", "))),
                         platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("Atención"));
        return false;
    }
    if (revisa && !platform::fileExists(Basico::Ruta_Fichero(ventas))) {
        // Nor in place of one whose restore was declined: only a first start makes it.
        QStringList copias;
        for (const QString& c : {QStringLiteral("dll.spa"), QStringLiteral("Ventas.001"), QStringLiteral("Ventas.002")})
            if (platform::fileExists(Basico::Ruta_Fichero(c)))
                copias << c;
        if (!copias.isEmpty()) {
            platform::msgBox(QStringLiteral("No se encuentra la base de datos Ventas.mdb y no se ha restaurado de sus copias "
                                            "(%1). El programa se cerrará.")
                                 .arg(copias.join(QStringLiteral(", "))),
                             platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("Atención"));
            return false;
        }
    }
    if (!Basico::Prepara_Instalacion())
        return false;
    // The pictures' folders are written into: one that leads elsewhere is named now.
    for (const char* carpeta : {"imagenes", "imagenes_familias", "imagenes\\clientes"})
        platform::tellIfUnwritableFolder(Basico::Ruta_Fichero(QString::fromLatin1(carpeta)));
    // The template of new print layouts (a failure leaves new layouts empty until the next start).
    ConfImp::Asegura_Modelo();
    // What the login, the upgrade and the counters write into is checked now, before they write;
    // the whole check and copy of what changed run once the main window shows
    // (Toma_Copia_Pendiente).
    if (revisa)
        Principal::Revisa_Bases_Antes_Del_Acceso(avance);
    g_copiaPendiente = revisa;
    return true;
}

bool Toma_Copia_Pendiente()
{
    return std::exchange(g_copiaPendiente, false);
}

} // namespace Bienv
