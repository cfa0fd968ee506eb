/*
 * Runs upgrade statements on one database and records failures instead of stopping, so that a step
 * can go on and decide afterwards whether to fill old rows. A file that is damaged or cannot be
 * written leaves the object without a connection, and every statement then counts as failed. It
 * also finds the yearly files by name and passes progress on to three shared callbacks, which
 * Avance_Actualizacion installs and later puts back.
 */
#include "foundation/actualizacion.h"

#include <QDir>
#include <algorithm>
#include <utility>

#include "foundation/revision_bases.h"
#include "foundation/rutas.h"
#include "foundation/tablas_base.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Basico {

namespace {

// One wait for a till that holds the file, instead of one for every statement.
bool sePuedeEscribir(platform::Database& db)
{
    // An open transaction of the caller is left alone and taken as enough. Otherwise a write is
    // begun and rolled back at once, which shows that the lock can be had without keeping it.
    return db.inTransaction() || (db.beginWrite() && db.rollback());
}

} // namespace

Actualizacion::Actualizacion(const QString& Nombre)
{
    // One found damaged and used as it is (its restore declined) is left as it was found.
    if (Principal::Hallada_Deteriorada(Nombre))
        return;
    auto db = platform::Database::open(Ruta_Fichero(Nombre));
    // A file without the tables every file of its kind holds is damaged (emptied or cut), not
    // an old one: it is never built up as if it were new.
    if (db && Tiene_Tablas_Base(*db, Nombre) && sePuedeEscribir(*db)) {
        // Ownership stays in m_propia and m_db only points to it; the other constructor sets m_db
        // alone, so the caller's connection must outlive the object.
        m_propia = std::move(db);
        m_db = m_propia.get();
    }
}

Actualizacion::Actualizacion(platform::Database& db)
{
    if (sePuedeEscribir(db))
        m_db = &db;
}

Actualizacion::~Actualizacion() = default;

// A success does not clear m_error, so one failure in a group of statements still shows after the
// later ones.
bool Actualizacion::ejecuta(const QString& sql, const QVariantList& params)
{
    if (m_db && m_db->execute(sql, params))
        return true;
    m_error = true;
    return false;
}

bool Actualizacion::crea(const Esquema::Tablas& disposicion, const QString& tabla)
{
    const Esquema::Tabla* t = Esquema::Busca(disposicion, tabla);
    // A name absent from the layout stops a debug build; a release build records a failure and
    // runs nothing.
    Q_ASSERT(t);
    if (!t) {
        m_error = true;
        return false;
    }
    return crea(*t);
}

bool Actualizacion::crea(const Esquema::Tabla& tabla)
{
    return ejecuta(Esquema::Sentencia_Creacion(tabla));
}

// The type comes from the layout, not from the caller. False also when the column is already
// there, which is how callers tell a new column from an old one.
bool Actualizacion::anade(const Esquema::Tablas& disposicion, const QString& tabla, const QString& columna)
{
    const Esquema::Tabla* t = Esquema::Busca(disposicion, tabla);
    const Esquema::Columna* c = t ? t->columna(columna) : nullptr;
    Q_ASSERT(c);
    if (!c) {
        m_error = true;
        return false;
    }
    return ejecuta(Esquema::Sentencia_Anade(t->nombre, *c));
}

void Actualizacion::escritura(const std::function<void()>& paso, bool inmediata)
{
    // The step still runs without a connection, so that its statements record their failures and
    // it cannot pass for a clean one.
    if (!m_db) {
        paso();
        return;
    }
    platform::Transaction t(*m_db, inmediata);
    paso();
    // Commits even if a statement of the step failed, since a column already there must not undo
    // the others. A failed commit is recorded, because nothing of the step was kept.
    if (t.ok() && !t.commit())
        m_error = true;
}

QList<int> Anos_Con_Base(int Desde, int Hasta)
{
    QList<int> anos;
    // "2016.mdb": four digits.
    for (const QString& f : platform::folderEntriesEndingWith(platform::dataFolder(), u".mdb", QDir::Files)) {
        // The length is tested first, so that the first four characters exist. "2016.mdb" passes,
        // "Cajon.mdb" fails by its nine characters and "Caja.mdb" by its letters.
        if (f.size() != 8 || !std::all_of(f.cbegin(), f.cbegin() + 4, [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const int ano = f.first(4).toInt();
        if (ano >= Desde && ano <= Hasta && !anos.contains(ano))
            anos.append(ano);
    }
    std::sort(anos.begin(), anos.end());
    return anos;
}

namespace {
std::function<void()>& avisoAvanceActualizacion()
{
    // Empty until an Avance_Actualizacion sets it, and Cede then does nothing.
    static std::function<void()> aviso;
    return aviso;
}
std::function<void(int, int)>& pasosAvanceActualizacion()
{
    static std::function<void(int, int)> pasos;
    return pasos;
}
std::function<void(int, int)>& pintaAvanceActualizacion()
{
    static std::function<void(int, int)> pinta;
    return pinta;
}
} // namespace

void Cede()
{
    if (const auto& aviso = avisoAvanceActualizacion())
        aviso();
}

void Avanza(int Hechos, int Total)
{
    if (const auto& pasos = pasosAvanceActualizacion())
        pasos(Hechos, Total);
    else
        Cede();
}

// Unlike Avanza, does not fall back on Cede when its callback is empty.
void Avanza_Escribiendo(int Hechos, int Total)
{
    if (const auto& pinta = pintaAvanceActualizacion())
        pinta(Hechos, Total);
}

// Each exchange installs the new callback and keeps the one before it, so objects may be nested,
// provided they end in the reverse order of their making.
Avance_Actualizacion::Avance_Actualizacion(std::function<void()> aviso, std::function<void(int, int)> pasos,
                                           std::function<void(int, int)> pinta)
    : m_anterior(std::exchange(avisoAvanceActualizacion(), std::move(aviso))),
      m_pasos_anterior(std::exchange(pasosAvanceActualizacion(), std::move(pasos))),
      m_pinta_anterior(std::exchange(pintaAvanceActualizacion(), std::move(pinta)))
{
}

Avance_Actualizacion::~Avance_Actualizacion()
{
    avisoAvanceActualizacion() = std::move(m_anterior);
    pasosAvanceActualizacion() = std::move(m_pasos_anterior);
    pintaAvanceActualizacion() = std::move(m_pinta_anterior);
}

} // namespace Basico
