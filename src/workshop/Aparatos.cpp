/*
 * Finds, registers, changes and deletes devices in a single table. Each operation has a form that
 * works on the caller's connection and a short form that opens the store for that one call. Typed
 * values reach the SQL as bound parameters, and only the list of conditions varies with the fields
 * filled in. Writes run inside a platform::Transaction and answer with a Resultado, while searches
 * answer with an optional. The rowid a search returns is what Modifica and Elimina need to address
 * the row later.
 */
#include "workshop/Aparatos.h"

#include <QVariantList>

#include "foundation/rutas.h"
#include "masters/LocArts.h"
#include "platform/database.h"

namespace Aparatos {

namespace {

const QString kAparatosBase = QStringLiteral("Aparatos.mdb");

// An invalid QVariant is bound as Null, so an unfilled field is stored as Null and not as an empty
// text.
QVariant aparatoONulo(const QString& t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// A typed text as a pattern that matches the stored texts beginning with it.
QString aparatoEmpieza(const QString& texto)
{
    // Cutting the first character removes the leading wildcard and keeps the closing one. The
    // pattern relies on the ESCAPE clause of the queries below to keep typed wildcards literal.
    return LocArts::Patron_Contiene(texto).mid(1);
}

// Reads the connection's last error, so it has to run before another statement on the same
// connection can replace it. The cause goes on a second line, or is left out when there is none.
Resultado aparatoFallo(const QString& que, platform::Database& db)
{
    const QString causa = db.lastError();
    return {false, causa.isEmpty() ? que : que + u'\n' + causa};
}

// With no connection there is no lastError() to ask, so the cause is the text that Abre left.
Resultado aparatoSinBase(const QString& error)
{
    return {false, QStringLiteral("No se pudo abrir la base de datos de aparatos.")
                       + (error.isEmpty() ? QString() : u'\n' + error)};
}

// Runs `trabajo` only with an open store. The connection is owned here and closes after the result
// has been built, so `trabajo` must not keep a reference to it.
template <typename F>
Resultado conAparatos(F trabajo)
{
    QString error;
    auto db = Abre(&error);
    return db ? trabajo(*db) : aparatoSinBase(error);
}

const QString kMsgRellenar = QStringLiteral("Hay que rellenar algún campo.");
const QString kMsgCliente = QStringLiteral("El campo del cliente es obligatorio.");
const QString kMsgCaracteristica = QStringLiteral("Es preciso rellenar alguna característica del aparato.");
const QString kMsgDuplicado = QStringLiteral("Ya está dado de alta dicho aparato.");
const QString kMsgNoGrabado = QStringLiteral("No se pudo grabar el aparato.");

} // namespace

std::unique_ptr<platform::Database> Abre(QString* error)
{
    return platform::Database::open(Basico::Ruta_Fichero(kAparatosBase), error);
}

std::optional<std::vector<Aparato>> Localiza(platform::Database& aparatos, const Filtros& f)
{
    // Conditions and values grow in step, because each ? takes its value by position. Owner and
    // serial number filled give "Cliente LIKE ? ESCAPE '\' AND NSerie = ?" with two values; no
    // filter at all lists the whole table.
    QStringList condiciones;
    QVariantList valores;
    if (!f.Cliente.isEmpty()) {
        condiciones << QStringLiteral("Cliente LIKE ? ESCAPE '\\'");
        valores << aparatoEmpieza(f.Cliente);
    }
    if (!f.NSerie.isEmpty()) {
        condiciones << QStringLiteral("NSerie = ?");
        valores << f.NSerie;
    }
    if (!f.Marca.isEmpty()) {
        condiciones << QStringLiteral("Marca LIKE ? ESCAPE '\\'");
        valores << aparatoEmpieza(f.Marca);
    }
    if (!f.Modelo.isEmpty()) {
        condiciones << QStringLiteral("Modelo LIKE ? ESCAPE '\\'");
        valores << aparatoEmpieza(f.Modelo);
    }
    // The alias gives the rowid a column name that number() can ask for.
    QString sql = QStringLiteral("SELECT rowid AS Fila, Cliente, NSerie, Tipo, Marca, Modelo FROM Aparatos");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY rowid");
    auto rs = aparatos.openRecordset(sql, valores);
    // A failed query is nullopt; a query that finds nothing returns an empty list.
    if (!rs)
        return std::nullopt;
    std::vector<Aparato> lista;
    for (; !rs->eof(); rs->moveNext())
        lista.push_back({qint64(rs->number(QStringLiteral("Fila"))), rs->text(QStringLiteral("Cliente")),
                         rs->text(QStringLiteral("NSerie")), rs->text(QStringLiteral("Tipo")),
                         rs->text(QStringLiteral("Marca")), rs->text(QStringLiteral("Modelo"))});
    return lista;
}

std::optional<std::vector<Aparato>> Localiza(const Filtros& f)
{
    auto db = Abre();
    return db ? Localiza(*db, f) : std::nullopt;
}

Resultado Da_De_Alta(platform::Database& aparatos, const Aparato& a)
{
    QStringList condiciones;
    QVariantList valores;
    // The column names are literals from this table, never typed text, so they can be joined into
    // the SQL; the contents are bound.
    const std::pair<const char*, const QString*> campos[] = {
        {"NSerie", &a.NSerie}, {"Tipo", &a.Tipo}, {"Marca", &a.Marca}, {"Modelo", &a.Modelo}};
    for (const auto& c : campos)
        if (!c.second->isEmpty()) {
            condiciones << QString::fromLatin1(c.first) + QStringLiteral(" = ?");
            valores << *c.second;
        }
    // Tested before the owner's condition is added, since after that the list could no longer be
    // empty.
    if (condiciones.isEmpty())
        return {false, kMsgRellenar};
    if (a.Cliente.isEmpty())
        return {false, kMsgCliente};
    // Only filled fields are compared. A new device with just the model "X1" is therefore refused
    // if its owner already has an "X1" with any serial number.
    condiciones << QStringLiteral("Cliente = ?");
    valores << a.Cliente;
    // Opened before the lookup, so that the duplicate test and the insert belong to the same
    // transaction.
    platform::Transaction tr(aparatos);
    if (!tr.ok())
        return aparatoFallo(kMsgNoGrabado, aparatos);
    const QVariant hay = aparatos.scalar(
        QStringLiteral("SELECT 1 FROM Aparatos WHERE ") + condiciones.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"),
        valores);
    if (hay.isValid())
        return {false, kMsgDuplicado};
    // scalar() gives an invalid value both for no row and for a failed query; the error kind tells
    // them apart, so a failed test does not lead to an insert.
    if (aparatos.lastErrorKind() != platform::DbError::None)
        return aparatoFallo(kMsgNoGrabado, aparatos);
    if (!aparatos.execute(QStringLiteral("INSERT INTO Aparatos (Cliente, Tipo, Marca, Modelo, NSerie) VALUES (?, ?, ?, ?, ?)"),
                          {a.Cliente, aparatoONulo(a.Tipo), aparatoONulo(a.Marca), aparatoONulo(a.Modelo),
                           aparatoONulo(a.NSerie)})
        || !tr.commit())
        return aparatoFallo(kMsgNoGrabado, aparatos);
    return {true, QString()};
}

Resultado Da_De_Alta(const Aparato& a)
{
    return conAparatos([&](platform::Database& db) { return Da_De_Alta(db, a); });
}

Resultado Modifica(platform::Database& aparatos, qint64 rowid, const Aparato& a)
{
    if (a.Cliente.isEmpty())
        return {false, kMsgCliente};
    // Without this test an edit could leave a row with nothing but its owner, which Da_De_Alta
    // refuses as well.
    if (a.NSerie.isEmpty() && a.Tipo.isEmpty() && a.Marca.isEmpty() && a.Modelo.isEmpty())
        return {false, kMsgCaracteristica};
    platform::Transaction tr(aparatos);
    if (!tr.ok()
        || !aparatos.execute(QStringLiteral("UPDATE Aparatos SET Cliente = ?, Tipo = ?, Marca = ?, Modelo = ?, NSerie = ? "
                                            "WHERE rowid = ?"),
                             {a.Cliente, aparatoONulo(a.Tipo), aparatoONulo(a.Marca), aparatoONulo(a.Modelo),
                              aparatoONulo(a.NSerie), rowid}))
        return aparatoFallo(kMsgNoGrabado, aparatos);
    // An UPDATE that matches no row still succeeds in SQL, so the row count is what shows that the
    // device is gone. It returns without a commit.
    if (aparatos.rowsAffected() == 0)
        return {false, QStringLiteral("El aparato ya no existe: se ha eliminado desde otro puesto.")};
    if (!tr.commit())
        return aparatoFallo(kMsgNoGrabado, aparatos);
    return {true, QString()};
}

Resultado Modifica(qint64 rowid, const Aparato& a)
{
    return conAparatos([&](platform::Database& db) { return Modifica(db, rowid, a); });
}

Resultado Elimina(platform::Database& aparatos, qint64 rowid)
{
    platform::Transaction tr(aparatos);
    // The row count is not looked at here: a device already deleted elsewhere counts as done.
    if (!tr.ok() || !aparatos.execute(QStringLiteral("DELETE FROM Aparatos WHERE rowid = ?"), {rowid}) || !tr.commit())
        return aparatoFallo(QStringLiteral("No se pudo eliminar el aparato."), aparatos);
    return {true, QString()};
}

Resultado Elimina(qint64 rowid)
{
    return conAparatos([&](platform::Database& db) { return Elimina(db, rowid); });
}

std::optional<Aparato> Busca_Por_Serie(platform::Database& aparatos, const QString& NSerie)
{
    if (NSerie.isEmpty())
        return std::nullopt;
    // Two rows are enough to tell a unique serial number from a repeated one, so the query reads
    // no further.
    auto rs = aparatos.openRecordset(
        QStringLiteral("SELECT rowid AS Fila, Cliente, NSerie, Tipo, Marca, Modelo FROM Aparatos WHERE NSerie = ? LIMIT 2"),
        {NSerie});
    if (!rs || rs->recordCount() != 1)
        return std::nullopt;
    return Aparato {qint64(rs->number(QStringLiteral("Fila"))), rs->text(QStringLiteral("Cliente")),
                    rs->text(QStringLiteral("NSerie")), rs->text(QStringLiteral("Tipo")),
                    rs->text(QStringLiteral("Marca")), rs->text(QStringLiteral("Modelo"))};
}

std::optional<Aparato> Busca_Por_Serie(const QString& NSerie)
{
    auto db = Abre();
    return db ? Busca_Por_Serie(*db, NSerie) : std::nullopt;
}

} // namespace Aparatos
