/*
 * Keeps the list of document series, with one marked as default and a print flag for each. The
 * default is also held in "Serie_Def.ini", which is read before the table, so a saved list must be
 * followed by Tras_Grabar_Series to keep the two in step. The window edits a copy in Lista, which
 * touches no database, and hands it to Graba_Series. The form that also takes the list as first
 * read merges it with what other tills stored meanwhile, and may refuse.
 */
#include "masters/Series.h"

#include <QFile>
#include <algorithm>
#include <optional>

#include "foundation/base_ventas.h"
#include "foundation/online.h"
#include "foundation/nombre_fichero.h"
#include "foundation/rutas.h"
#include "masters/Contadores.h"
#include "masters/Fichas_Cambios.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/query.h"

namespace Series {

namespace {

QString ficheroDefecto()
{
    return Basico::Ruta_Fichero(QStringLiteral("Serie_Def.ini"));
}

// The longest series name the table keeps.
constexpr int kLargoSerie = 30;

// The first line of "Serie_Def.ini", nullopt without the file. A line that is no series name
// (one that could not name the series' settings files: control characters, a folder part, too
// long) is reported once and not used: the table's default series stands in for it.
std::optional<QString> serieDelFichero()
{
    if (!platform::fileExists(ficheroDefecto()))
        return std::nullopt;
    // A file that is there but has no first line gives the blank series, and that answer wins over
    // the default in the table.
    const QString serie = platform::readFirstLine(ficheroDefecto()).value_or(QString());
    if (serie.isEmpty() || (serie.size() <= kLargoSerie && Basico::Nombre_Fichero_Seguro(serie + QStringLiteral(".ini"))))
        return serie;
    // Remembers the last bad name reported, so repeated reads do not repeat the message; a
    // different bad name is reported again.
    static QString avisada;
    if (avisada != serie) {
        avisada = serie;
        platform::msgBox(QStringLiteral("El archivo Serie_Def.ini está dañado: no contiene un nombre de serie válido. "
                                        "Se usa la serie por defecto de la lista de series."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    }
    return std::nullopt;
}

// The default series as read from its files.
QString serieDefectoLeida()
{
    if (const auto serie = serieDelFichero())
        return *serie;
    // Read again only when "Ventas.mdb" changed since (a till scans many times between writes,
    // and right after a sale's).
    static platform::KeptByDatabase<QString> guardada;
    return guardada.get(platform::resolveCase(Basico::Ruta_Fichero(Basico::kVentas)), [] {
        auto db = Basico::abreVentas();
        return db ? Serie_Defecto(*db) : QString();
    });
}

} // namespace

QString Serie_Defecto()
{
    // Held while the till is open (platform::SettingsHold): the display asks at every line.
    static platform::HeldSetting<QString> retenida;
    // The value may be older than the file or the table while it is held. Code that needs the
    // stored state at once uses the form that takes a connection.
    return retenida.get(serieDefectoLeida);
}

QString Serie_Defecto(platform::Database& db)
{
    if (const auto serie = serieDelFichero())
        return *serie;
    // Should more than one row be marked, the first one stored answers, so the result does not
    // vary between calls.
    auto q = db.prepare(QStringLiteral("SELECT Serie FROM Series WHERE Defecto = 1 ORDER BY rowid LIMIT 1"));
    if (!q || !q->next())
        return QString();
    return q->text(0);
}

bool Imprime_Serie(const QString& Serie)
{
    auto db = Basico::abreVentas();
    return !db || Imprime_Serie(*db, Serie);
}

bool Imprime_Serie(platform::Database& db, const QString& Serie)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Imprimir FROM Series WHERE Serie = ?"), {Serie});
    // A table that cannot be read must not stop printing, so the answer is yes. A series that is
    // not in the table, or has a Null flag, is not printed.
    if (!rs)
        return true;
    return !rs->eof() && !rs->isNull(QStringLiteral("Imprimir")) && rs->number(QStringLiteral("Imprimir")) == 1;
}

std::vector<Entrada> Lee_Series()
{
    auto db = Basico::abreVentas();
    return db ? Lee_Series(*db) : std::vector<Entrada>();
}

std::vector<Entrada> Lee_Series(platform::Database& db)
{
    std::vector<Entrada> entradas;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Series ORDER BY Serie"));
    // A failed read gives an empty list, just like an empty table. A caller that would write the
    // list back has to check the connection's last error, as Graba_Series does.
    for (; rs && !rs->eof(); rs->moveNext()) {
        entradas.push_back({rs->text(QStringLiteral("Serie")),
                            int(rs->number(QStringLiteral("Defecto"))),
                            int(rs->number(QStringLiteral("Imprimir")))});
    }
    return entradas;
}

namespace {

Lista_Combo listaCombo(const std::vector<Entrada>& entradas)
{
    Lista_Combo lista;
    for (const Entrada& e : entradas) {
        lista.series << e.Serie;
        // With several marks the last one wins here; with none the index keeps its initial value.
        if (e.Defecto == 1)
            lista.defecto = int(lista.series.size()) - 1;
    }
    return lista;
}

} // namespace

Lista_Combo Rellena_Series()
{
    return listaCombo(Lee_Series());
}

Lista_Combo Rellena_Series(platform::Database& db)
{
    return listaCombo(Lee_Series(db));
}

Lista::Lista(std::vector<Entrada> entradas)
    : m_entradas(std::move(entradas))
{
}

void Lista::Quita_Serie(int i)
{
    if (i >= 0 && i < int(m_entradas.size()))
        m_entradas.erase(m_entradas.begin() + i);
    // Positions shift after a removal, so an edit in progress is dropped even when nothing was
    // removed.
    m_editada = -1;
}

void Lista::Edita(int i)
{
    m_editada = i >= 0 && i < int(m_entradas.size()) ? i : -1;
}

// Adds a series, or replaces the one chosen with Edita. A name already used by another entry is
// refused, and either way the edit is over: a retry must call Edita again or it adds a new entry.
bool Lista::Introduce_Serie(const QString& serie, bool defecto, bool imprimir)
{
    for (int i = 0; i < int(m_entradas.size()); ++i) {
        if (i != m_editada && m_entradas[i].Serie == serie) {
            m_editada = -1;
            return false;
        }
    }
    if (m_editada >= 0)
        m_entradas.erase(m_entradas.begin() + m_editada);
    m_editada = -1;

    auto sitio = m_entradas.begin();
    // Relies on the list being in order already: B goes between A and C because the walk stops at
    // C. An edited entry was taken out first, so a renamed one moves to its new place.
    while (sitio != m_entradas.end() && QString::compare(sitio->Serie, serie) <= 0)
        ++sitio;
    // The returned iterator is needed below, as inserting may move the entries and invalidate the
    // old one.
    sitio = m_entradas.insert(sitio, {serie, defecto ? 1 : 0, imprimir ? 1 : 0});
    if (defecto) {
        for (Entrada& e : m_entradas) {
            if (&e != &*sitio)
                e.Defecto = 0;
        }
    }
    return true;
}

bool Graba_Series(const std::vector<Entrada>& entradas)
{
    auto db = Basico::abreVentas();
    if (!db || !Graba_Series(*db, entradas))
        return false;
    // The connection is closed before the file and the online records are written, and these
    // follow only a list that was committed.
    db.reset();
    Tras_Grabar_Series(entradas);
    return true;
}

namespace {

const QString kSerieDefecto = QStringLiteral("Serie por defecto");

// The default mark goes first and the print flag second. The labels passed to Mezcla_Filas and the
// values read back from its rows depend on this order.
std::vector<Fichas::Fila> seriesFilas(const std::vector<Entrada>& entradas)
{
    std::vector<Fichas::Fila> filas;
    for (const Entrada& e : entradas)
        filas.push_back({e.Serie, {e.Defecto, e.Imprimir}});
    return filas;
}

// The series the window marked default, "" for none.
std::optional<QString> seriesNuevoDefecto(const std::vector<Entrada>& leidas, const std::vector<Entrada>& entradas)
{
    for (const Entrada& e : entradas) {
        if (e.Defecto != 1)
            continue;
        // A series that was already the default when read is no choice of this window. With A read
        // as default and B marked now, the answer is B.
        const auto antes = std::find_if(leidas.begin(), leidas.end(), [&e](const Entrada& l) { return l.Serie == e.Serie; });
        if (antes == leidas.end() || antes->Defecto != 1)
            return e.Serie;
    }
    return std::nullopt;
}

} // namespace

bool Graba_Series(const std::vector<Entrada>& leidas, const std::vector<Entrada>& entradas, QString* rechazo)
{
    rechazo->clear();
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    // Declared outside the block because it is needed after the transaction has ended.
    std::vector<Entrada> escritas;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return false;
        const std::vector<Entrada> guardadas = Lee_Series(*db);
        // Without this test a failed read would pass for a table emptied by another till, and the
        // merge would work from that.
        if (db->lastErrorKind() != platform::DbError::None)
            return false;
        const Fichas::Mezcla m = Fichas::Mezcla_Filas(seriesFilas(leidas), seriesFilas(entradas), seriesFilas(guardadas),
                                                      {kSerieDefecto, QStringLiteral("Imprimir serie")});
        if (m.rechazo) {
            *rechazo = *m.rechazo;
            return false;
        }
        // Nothing differs from what is stored, so the table, the default file and the online
        // records are left alone.
        if (!m.cambios)
            return true;
        for (const Fichas::Fila& f : m.filas)
            escritas.push_back({f.clave, f.valores.value(0).toInt(), f.valores.value(1).toInt()});
        // One default: the window's new one, unless another till marked another meanwhile.
        if (const auto defecto = seriesNuevoDefecto(leidas, entradas))
            for (const Entrada& e : escritas)
                if (e.Defecto == 1 && e.Serie != *defecto) {
                    *rechazo = Fichas::Mensaje_Cambiada(kSerieDefecto, e.Serie);
                    // If this window marked B and the merged rows also mark C, two defaults would
                    // be saved; the whole save is refused, naming C.
                    return false;
                }
        // The same comparison as in Introduce_Serie, so the rows are stored in the order the
        // window keeps them.
        std::sort(escritas.begin(), escritas.end(),
                  [](const Entrada& a, const Entrada& b) { return QString::compare(a.Serie, b.Serie) < 0; });
        if (!Graba_Series(*db, escritas) || !t.commit())
            return false;
    }
    db.reset();
    Tras_Grabar_Series(escritas);
    return true;
}

bool Graba_Series(platform::Database& db, const std::vector<Entrada>& entradas)
{
    platform::Transaction t(db);
    // The table is replaced as a whole; the transaction brings the old rows back if one insert
    // fails.
    bool ok = t.ok() && db.execute(QStringLiteral("DELETE FROM Series"));
    const QString alta = QStringLiteral("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES (?, ?, ?)");
    // An empty list still stores one nameless series, default and printed, so the table is not
    // left without a default.
    if (entradas.empty())
        ok = ok && db.execute(alta, {QString(), 1, 1});
    for (const Entrada& e : entradas)
        ok = ok && db.execute(alta, {e.Serie, e.Defecto, e.Imprimir});
    return ok && t.commit();
}

// Call it after the commit, with the rows that were written: it publishes them to the default file
// and the online records and cannot be undone with the transaction.
void Tras_Grabar_Series(const std::vector<Entrada>& entradas)
{
    QString defecto;
    bool hayDefecto = false;
    for (const Entrada& e : entradas) {
        if (e.Defecto == 1) {
            defecto = e.Serie;
            hayDefecto = true;
        }
    }
    // The file must never name a series the table does not mark: when it cannot be written,
    // it goes, and the table's default is read instead.
    const QString fichero = ficheroDefecto();
    const bool escrito = hayDefecto && platform::writeLines(fichero, {defecto});
    if (!escrito && platform::fileExists(fichero))
        QFile::remove(fichero);
    // The user is told when the default could not be written, and also when no series is default
    // but the old file could not be removed.
    if (!escrito && (hayDefecto || platform::fileExists(fichero)))
        platform::aviso(QStringLiteral("Se han grabado las series, pero no se ha podido actualizar el fichero "
                                       "de la serie por defecto \"Serie_Def.ini\"."));
    // The deletion is recorded before the change, without a key, in the same order in which the
    // table was emptied and filled.
    mdOnline::Registra_Borrado_Online(Basico::kVentas, QStringLiteral("Series"), {});
    mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("Series"), {});
}

bool Crea_Tabla_Series(platform::Database& db)
{
    // The first row and the counter step run only when the table was created by this call.
    if (!Basico::creaTabla(db, Esquema::Ventas_Actual(), QStringLiteral("Series")))
        return false;
    db.execute(QStringLiteral("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 1)"));
    Contadores::Vacia_Series(db);
    return true;
}

} // namespace Series
