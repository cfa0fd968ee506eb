#include "reports/Conexion_Informe.h"

namespace Informes {

namespace {

Basico::Conexion_Guardada& conexionInformes()
{
    thread_local Basico::Conexion_Guardada c(Conexion_Informe::kCacheKiB);
    return c;
}

} // namespace

Conexion_Informe::Conexion_Informe()
    : m_uso(conexionInformes())
{
    // A report only reads: it is kept unless it left a transaction open.
    m_uso.bien = true;
    m_uso.toma();
}

} // namespace Informes
