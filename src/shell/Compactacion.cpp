/*
 * Compacts a fixed list of databases one by one after a confirmation, reporting progress through
 * an optional callback and the outcome in a final message.
 */
#include "shell/Compactacion.h"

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

void Compacta_Bases(const Avance_Compactacion& avance)
{
    const bool compacta = platform::pregunta(
        QStringLiteral("A continuación se procederá a compactar y reparar las bases de datos.\r\n"
                       " El proceso puede durar varios minutos. ¿Desea continuar?"));
    const QString puente = Basico::Ruta_Fichero(QStringLiteral("Puente.mdb"));
    // Placed ahead of the test of the answer so that it also runs on No.
    if (platform::fileExists(puente))
        QFile::remove(puente);
    if (!compacta)
        return;

    const QStringList bases = Bases_Compactadas();
    const int total = int(bases.size());
    // Calling an empty std::function throws, hence the test for a caller that gave no callback.
    const auto avisa = [&avance, total](int hechas) {
        if (avance)
            avance(hechas, total);
    };
    avisa(0);
    bool exito = true;
    // With four databases and the second failing, the callback gets 0, 1 and then 4; the third and
    // fourth are not touched.
    for (int i = 0; i < total && exito; ++i) {
        exito = Basico::Compacta_Base(bases[i], true);
        if (exito)
            avisa(i + 1);
    }
    // Needed only after a failure: on success the last pass has already reported the total.
    if (!exito)
        avisa(total);

    if (exito)
        platform::msgBox(QStringLiteral("Se compactaron con éxito las bases de datos."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Information, QStringLiteral("Atención"));
    else
        platform::msgBox(QStringLiteral("Las bases de datos no se compactaron con éxito,"), platform::MsgButtons::Ok,
                         platform::MsgIcon::Critical, QStringLiteral("Atención"));
}

} // namespace Principal
