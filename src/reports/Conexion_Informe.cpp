#include "reports/Conexion_Informe.h"

#include "foundation/bases.h"
#include "foundation/rutas.h"

namespace Informes {

namespace {

Basico::Conexion_Guardada& conexionInformes()
{
    thread_local Basico::Conexion_Guardada c(Conexion_Informe::kCacheKiB, Conexion_Informe::kCacheAnoKiB);
    return c;
}

} // namespace

Conexion_Informe::Conexion_Informe(const QDate& Inicio, const QDate& Fin)
    : m_uso(conexionInformes())
{
    // The years a report of the range reads: the links of its first one come from the year before.
    QStringList anos;
    if (Inicio.isValid() && Fin.isValid())
        for (int ano = Inicio.year() - 1; ano <= Fin.year(); ++ano)
            anos << Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    // A report only reads: it is kept unless it left a transaction open.
    m_uso.bien = true;
    m_uso.toma(nullptr, anos);
}

} // namespace Informes
