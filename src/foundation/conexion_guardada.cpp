#include "foundation/conexion_guardada.h"

#include <algorithm>

#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Basico {

Conexion_Guardada::Conexion_Guardada(int cacheKiB)
    : m_cacheKiB(cacheKiB)
{
}

Conexion_Guardada::~Conexion_Guardada() = default;

platform::Database* Conexion_Guardada::toma(const Ficheros* ficheros, std::unique_ptr<platform::Database>& propia)
{
    if (m_enUso) {
        propia = abre(ficheros ? *ficheros : Ficheros {}, m_cacheKiB);
        return propia.get();
    }
    const QString ventas = Ruta_Fichero(kVentas);
    const bool mismos = ficheros ? m_ficheros == *ficheros : !m_ficheros;
    if (!m_db || m_db->inTransaction() || m_ventas != ventas || !mismos || !vigente(unidos())) {
        suelta();
        m_db = abre(ficheros ? *ficheros : Ficheros {}, m_cacheKiB);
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
    if (m_ficheros) {
        if (!vigente(unidos()))
            suelta();
        return;
    }
    // The files a use attached are let go (the engine joins few at once): "Ventas.mdb" is kept.
    const std::vector<Unido> ahora = unidos();
    for (std::size_t i = 1; i < ahora.size(); ++i)
        if (!m_db->detach(ahora[i].nombre)) {
            suelta();
            return;
        }
    if (!vigente(unidos()))
        suelta();
}

void Conexion_Guardada::suelta()
{
    m_db.reset();
    m_ventas.clear();
    m_ficheros.reset();
    m_unidos.clear();
    m_enUso = false;
}

std::unique_ptr<platform::Database> Conexion_Guardada::abre(const Ficheros& ficheros, int cacheKiB)
{
    auto db = abreVentas();
    if (db && cacheKiB > 0)
        db->setPageCacheKiB(cacheKiB);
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
    auto q = m_db->prepare(QStringLiteral("SELECT name, file FROM pragma_database_list WHERE file <> '' ORDER BY seq"));
    while (q && q->next()) {
        Unido u {q->text(0), q->text(1)};
        if (const auto m = platform::fileMark(u.fichero)) {
            u.device = quint64(m->device);
            u.inode = quint64(m->inode);
        }
        l.push_back(std::move(u));
    }
    if (!q || !q->lastError().isEmpty())
        l.clear();
    return l;
}

bool Conexion_Guardada::vigente(const std::vector<Unido>& ahora) const
{
    // (a file gone has no mark: it differs from the one it had)
    return !ahora.empty() && ahora == m_unidos
        && std::all_of(ahora.begin(), ahora.end(), [](const Unido& u) { return u.device != 0 || u.inode != 0; });
}

Uso_Conexion::~Uso_Conexion()
{
    if (m_db && !m_propia)
        m_conexion.deja(bien);
}

platform::Database* Uso_Conexion::toma(const Conexion_Guardada::Ficheros* ficheros)
{
    m_db = m_conexion.toma(ficheros, m_propia);
    return m_db;
}

} // namespace Basico
