#include "shell/Compactacion.h"

#include <QCoreApplication>
#include <QFile>

#include "foundation/bases.h"
#include "foundation/compacta.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Principal {

QStringList Bases_Compactadas()
{
    return {QStringLiteral("Ventas.mdb"), QStringLiteral("CPostal.mdb"), QStringLiteral("Aparatos.mdb"),
            Basico::Nombre_Base_Ano(platform::Clock::today().year())};
}

void Compacta_Bases(const std::function<void(bool)>& ocupado)
{
    const bool compacta = platform::pregunta(
        QStringLiteral("A continuación se procederá a compactar y reparar las bases de datos.\r\n"
                       " El proceso puede durar varios minutos. ¿Desea continuar?"));
    const QString puente = Basico::Ruta_Fichero(QStringLiteral("Puente.mdb"));
    if (platform::fileExists(puente))
        QFile::remove(puente);
    if (!compacta)
        return;

    if (ocupado)
        ocupado(true);
    bool exito = true;
    for (const QString& base : Bases_Compactadas()) {
        exito = Basico::Compacta_Base(base, true);
        QCoreApplication::processEvents();
        if (!exito)
            break;
    }
    if (ocupado)
        ocupado(false);

    if (exito)
        platform::msgBox(QStringLiteral("Se compactaron con éxito las bases de datos."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Information, QStringLiteral("Atención"));
    else
        platform::msgBox(QStringLiteral("Las bases de datos no se compactaron con éxito,"), platform::MsgButtons::Ok,
                         platform::MsgIcon::Critical, QStringLiteral("Atención"));
}

} // namespace Principal
