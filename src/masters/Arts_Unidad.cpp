/*
 * Supplies the connection, transaction, deferred work and table-name helpers that article
 * procedures share. A unit either has a transaction of its own or leans on the one already open on
 * the connection; queued steps run when the committing caller calls registra.
 */
#include "masters/Arts_Unidad.h"

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "platform/files.h"

namespace Arts {

std::unique_ptr<platform::Database> abreArticulos(bool conNiveles)
{
    auto db = Basico::abreVentas();
    if (!db || !conNiveles)
        return db;
    const QString niveles = Basico::Ruta_Fichero(QStringLiteral("NivelesP.mdb"));
    if (platform::fileExists(niveles))
        db->attach(niveles, QStringLiteral("nivelesp"));
    return db;
}

Unidad::Unidad(platform::Database& db)
    : m_t(db)
{
    // Without nesting in the layer, the caller's transaction carries this work.
    m_dentro = !m_t.ok() && db.inTransaction();
}

bool Unidad::commit()
{
    // Inside the caller's transaction nothing is committed here: true only means this part is
    // done, and the caller still decides.
    return m_dentro || m_t.commit();
}

void Pendientes::registra()
{
    // The steps are moved out first, so one that queues more work adds to a fresh list instead of
    // altering the one being walked.
    auto pasos = std::move(m_pasos);
    m_pasos.clear();
    for (auto& paso : pasos)
        paso();
}

QString Tabla(Catalogo c)
{
    return c == Catalogo::ArtsExt ? QStringLiteral("ArtsExt") : QStringLiteral("Arts");
}

QString Tabla_Niveles(Catalogo c)
{
    return c == Catalogo::ArtsExt ? QStringLiteral("NivelesPExt") : QStringLiteral("NivelesP");
}

QString Moneda()
{
    return Basico::Moneda_Activa.trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
}

} // namespace Arts
