/*
 * Lends one open connection from use to use and decides at both ends whether it may stay open.
 * Uso_Conexion takes it through toma, and its destructor hands it back through deja; in between
 * m_enUso is set, so a nested use opens a separate connection. Reuse depends on m_unidos, the
 * remembered files with their device and inode, matching a fresh list read from the engine. A
 * mismatch, an open transaction or a use not marked bien makes suelta close it, and the next toma
 * opens another.
 */
#include "foundation/conexion_guardada.h"

#include <algorithm>

#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/query.h"
#include "platform/sql_text.h"

namespace Basico {

Conexion_Guardada::Conexion_Guardada(int cacheKiB, int cacheUnidosKiB)
    : m_cacheKiB(cacheKiB)
    , m_cacheUnidosKiB(cacheUnidosKiB)
{
}

Conexion_Guardada::~Conexion_Guardada() = default;

platform::Database* Conexion_Guardada::toma(const Ficheros* ficheros, std::unique_ptr<platform::Database>& propia,
                                            const QStringList& conservar)
{
    // Another use still holds the kept connection; sharing it would mix their transactions and
    // attached files.
    if (m_enUso) {
        propia = abre(ficheros ? *ficheros : Ficheros {});
        return propia.get();
    }
    const QString ventas = Ruta_Fichero(kVentas);
    const bool mismos = ficheros ? m_ficheros == *ficheros : !m_ficheros;
    // conservaSolo comes last because it detaches files and relies on m_unidos, which vigente has
    // just matched with the engine's list.
    if (!m_db || m_db->inTransaction() || m_ventas != ventas || !mismos || !vigente(unidos())
        || (!ficheros && !conservaSolo(conservar))) {
        suelta();
        m_db = abre(ficheros ? *ficheros : Ficheros {});
        if (!m_db)
            return nullptr;
        m_ventas = ventas;
        if (ficheros)
            m_ficheros = *ficheros;
        m_unidos = unidos();
    }
    m_enUso = true;
    return m_db.get();
}

void Conexion_Guardada::deja(bool bien)
{
    m_enUso = false;
    if (!bien || !m_db || m_db->inTransaction()) {
        suelta();
        return;
    }
    std::vector<Unido> ahora = unidos();
    if (m_ficheros) {
        if (!vigente(ahora))
            suelta();
        return;
    }
    if (ahora.empty()) {
        suelta();
        return;
    }
    // A file the use attached is kept with the mark it has now, one kept before with the one it had.
    for (std::size_t i = 1; i < ahora.size(); ++i) {
        Unido& u = ahora[i];
        const auto antes = std::find_if(m_unidos.begin() + (m_unidos.empty() ? 0 : 1), m_unidos.end(),
                                        [&](const Unido& k) { return k.nombre == u.nombre && k.fichero == u.fichero; });
        // Keeping the old mark lets vigente notice an attached file replaced during the use: its
        // path now shows another inode, so the next toma reopens.
        if (antes != m_unidos.end()) {
            u.device = antes->device;
            u.inode = antes->inode;
        } else if (m_cacheUnidosKiB > 0) {
            // SQLite reads a negative cache_size as KiB, so 2000 is sent as -2000.
            m_db->execute(QStringLiteral("PRAGMA %1.cache_size = -%2").arg(platform::sqltext::quoteIdentifier(u.nombre)).arg(m_cacheUnidosKiB));
        }
    }
    m_unidos = std::move(ahora);
}

void Conexion_Guardada::suelta()
{
    m_db.reset();
    m_ventas.clear();
    m_ficheros.reset();
    m_unidos.clear();
    m_enUso = false;
}

std::unique_ptr<platform::Database> Conexion_Guardada::abre(const Ficheros& ficheros) const
{
    auto db = abreVentas();
    if (db && m_cacheKiB > 0)
        db->setPageCacheKiB(m_cacheKiB);
    for (const auto& [alias, ruta] : ficheros)
        if (db && !db->attach(ruta, alias))
            return nullptr;
    return db;
}

std::vector<Conexion_Guardada::Unido> Conexion_Guardada::unidos() const
{
    std::vector<Unido> l;
    if (!m_db)
        return l;
    // Temporary and in-memory databases have an empty file name; ordered by seq the main one comes
    // first, which is why the loops over attached files start at 1.
    auto q = m_db->prepare(QStringLiteral("SELECT name, file FROM pragma_database_list WHERE file <> '' ORDER BY seq"));
    while (q && q->next()) {
        Unido u {q->text(0), q->text(1)};
        if (const auto m = platform::fileMark(u.fichero)) {
            u.device = quint64(m->device);
            u.inode = quint64(m->inode);
        }
        l.push_back(std::move(u));
    }
    // A reading cut short would look like fewer files, so it counts as none.
    if (!q || !q->lastError().isEmpty())
        l.clear();
    return l;
}

// Files without a mark are refused separately, since two zero marks would compare equal.
bool Conexion_Guardada::vigente(const std::vector<Unido>& ahora) const
{
    // (a file gone has no mark: it differs from the one it had)
    return !ahora.empty() && ahora == m_unidos
        && std::all_of(ahora.begin(), ahora.end(), [](const Unido& u) { return u.device != 0 || u.inode != 0; });
}

bool Conexion_Guardada::conservaSolo(const QStringList& conservar)
{
    // Matching by device and inode finds a file even when it was attached under another spelling
    // of its path.
    std::vector<std::pair<quint64, quint64>> marcas;
    for (const QString& ruta : conservar)
        if (const auto m = platform::fileMark(platform::resolveCase(ruta)))
            marcas.emplace_back(quint64(m->device), quint64(m->inode));
    bool detachado = false;
    for (std::size_t i = 1; i < m_unidos.size(); ++i) {
        const Unido& u = m_unidos[i];
        if (std::find(marcas.begin(), marcas.end(), std::pair {u.device, u.inode}) != marcas.end())
            continue;
        if (!m_db->detach(u.nombre))
            return false;
        detachado = true;
    }
    if (detachado)
        m_unidos = unidos();
    return !m_unidos.empty();
}

Uso_Conexion::~Uso_Conexion()
{
    // A use with its own connection must not call deja, which would clear the outer use's m_enUso.
    if (m_db && !m_propia)
        m_conexion.deja(bien);
}

platform::Database* Uso_Conexion::toma(const Conexion_Guardada::Ficheros* ficheros, const QStringList& conservar)
{
    m_db = m_conexion.toma(ficheros, m_propia, conservar);
    return m_db;
}

} // namespace Basico
