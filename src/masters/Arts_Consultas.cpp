/*
 * Looks up single fields of an article in the table Tabla(cat) names, by code, internal number or
 * reference. Lookups come in pairs: one works on an open connection, the other opens the sales
 * database for that one call through conVentasArts and returns a fallback if it cannot. textoArts
 * and numeroArts decide what a missing row or a Null turns into. Codigos_A_Especificar takes only
 * an open connection and checks a whole list with one prepared query.
 */
#include "masters/Arts_Consultas.h"

#include "foundation/base_ventas.h"
#include "masters/Arts_Unidad.h"
#include "platform/query.h"

namespace Arts {

namespace {

// The first row's field of a lookup: nullopt without a row (or on a failure), an invalid
// QVariant for a Null field. The row's presence is asked only when the field reads Null.
std::optional<QVariant> primeroArts(platform::Database& db, const QString& campo, const QString& por,
                                    const QVariant& clave, Catalogo cat)
{
    // Column and table names cannot be bound, so they are pasted into the text and must come from
    // the program, never from user input; the key is bound. With duplicate keys the row of lowest
    // rowid wins, which keeps the answer stable.
    const QVariant v =
        db.scalar(QStringLiteral("SELECT %1 FROM %3 WHERE %2 = ? ORDER BY rowid LIMIT 1").arg(campo, por, Tabla(cat)), {clave});
    if (v.isValid())
        return v;
    // An invalid value can also mean that the query failed, so the error is ruled out before
    // asking whether the row exists.
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM %2 WHERE %1 = ? LIMIT 1").arg(por, Tabla(cat)), {clave}).isValid())
        return std::nullopt;
    return QVariant();
}

template <typename T, typename F>
T conVentasArts(T siFalla, F consulta)
{
    // The connection lives just for this call, so `consulta` must return a plain value. T is taken
    // from `siFalla` alone: a fallback written 0 instead of 0.0 would make T an int and cut the
    // decimals off a price.
    auto db = Basico::abreVentas();
    return db ? consulta(*db) : siFalla;
}

QString textoArts(platform::Database& db, const QString& campo, const QString& por, const QVariant& clave,
                  const QString& siFalta, const QString& siNulo, Catalogo cat)
{
    // Keeps two cases apart: `siFalta` for no row or a failed query, `siNulo` for a row whose
    // field is Null.
    const auto v = primeroArts(db, campo, por, clave, cat);
    if (!v)
        return siFalta;
    return v->isValid() ? v->toString() : siNulo;
}

// No row, a Null and a failed query all read as 0, so one query is enough, but callers cannot tell
// an unknown article from one priced at 0.
double numeroArts(platform::Database& db, const QString& campo, const QString& por, const QVariant& clave, Catalogo cat)
{
    const QVariant v =
        db.scalar(QStringLiteral("SELECT %1 FROM %3 WHERE %2 = ? ORDER BY rowid LIMIT 1").arg(campo, por, Tabla(cat)), {clave});
    return v.isValid() ? v.toDouble() : 0.0;
}

// A price by code, or by internal number when the code is empty.
double precioArts(platform::Database& db, const QString& columna, const QString& cbarras, qint32 IDArt, Catalogo cat)
{
    // When both keys are given the code wins and the internal number is ignored.
    return cbarras.isEmpty() ? numeroArts(db, columna, QStringLiteral("cint"), IDArt, cat)
                             : numeroArts(db, columna, QStringLiteral("CBarras"), cbarras, cat);
}

const QString kCBarras = QStringLiteral("CBarras");
// Stands in for a supplier, family or brand that is Null, not found or unreadable.
const QString kVarios = QStringLiteral("Varios");

} // namespace

QString Devuelve_CBarras(platform::Database& db, qint32 CodIntEnt, Catalogo cat)
{
    return textoArts(db, kCBarras, QStringLiteral("cint"), CodIntEnt, QString(), QString(), cat);
}
QString Devuelve_CBarras(qint32 CodIntEnt, Catalogo cat)
{
    return conVentasArts(QString(), [&](platform::Database& db) { return Devuelve_CBarras(db, CodIntEnt, cat); });
}

QString Devuelve_Codigo_Segun_Referencia(platform::Database& db, const QString& Referencia, Catalogo cat)
{
    // A blank reference is searched like any other and may hit an article stored without one;
    // Devuelve_Segun_Referencia filters that case out.
    return textoArts(db, kCBarras, QStringLiteral("Referencia"), Referencia, QString(), QString(), cat);
}
QString Devuelve_Codigo_Segun_Referencia(const QString& Referencia, Catalogo cat)
{
    return conVentasArts(QString(), [&](platform::Database& db) { return Devuelve_Codigo_Segun_Referencia(db, Referencia, cat); });
}

bool Existe_Codigo(platform::Database& db, const QString& codigo, Catalogo cat)
{
    // Selects a constant instead of a field, so a row counts even if its fields are Null. A failed
    // query reads as "does not exist".
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CBarras = ? LIMIT 1").arg(Tabla(cat)), {codigo}).isValid();
}
bool Existe_Codigo(const QString& codigo, Catalogo cat)
{
    return conVentasArts(false, [&](platform::Database& db) { return Existe_Codigo(db, codigo, cat); });
}

bool EsRebajable(platform::Database& db, const QString& codigo, Catalogo cat)
{
    // Only a stored 1 forbids the reduction. An unknown article or a Null reads as 0 and is
    // allowed, which matches the fallback of true without a connection.
    return numeroArts(db, QStringLiteral("Rebajar"), kCBarras, codigo, cat) != 1;
}
bool EsRebajable(const QString& codigo, Catalogo cat)
{
    return conVentasArts(true, [&](platform::Database& db) { return EsRebajable(db, codigo, cat); });
}

qint32 Devuelve_Codigo_Interno(platform::Database& db, const QString& codigo, Catalogo cat)
{
    // -1 means no such article or a failed query; 0 means the article exists but its number is
    // Null or entero32 gives no value for it.
    const auto v = primeroArts(db, QStringLiteral("cint"), kCBarras, codigo, cat);
    if (!v)
        return -1;
    return v->isValid() ? Basico::entero32(v->toDouble()).value_or(0) : 0;
}
qint32 Devuelve_Codigo_Interno(const QString& codigo, Catalogo cat)
{
    // The cast makes T the qint32 that the lookup returns.
    return conVentasArts(qint32(-1), [&](platform::Database& db) { return Devuelve_Codigo_Interno(db, codigo, cat); });
}

double Devuelve_Precio_Compra(platform::Database& db, const QString& cbarras, qint32 IDArt, Catalogo cat)
{
    // The currency suffix completes the column name: if Moneda() gives "2", the field read is
    // PUCMon2.
    return precioArts(db, QStringLiteral("PUCMon") + Moneda(), cbarras, IDArt, cat);
}
double Devuelve_Precio_Compra(const QString& cbarras, qint32 IDArt, Catalogo cat)
{
    return conVentasArts(0.0, [&](platform::Database& db) { return Devuelve_Precio_Compra(db, cbarras, IDArt, cat); });
}

double Devuelve_Base(platform::Database& db, const QString& cbarras, qint32 IDArt, Catalogo cat)
{
    // The same column as Devuelve_Base_Venta, but able to fall back on the internal number.
    return precioArts(db, QStringLiteral("PVPMon") + Moneda(), cbarras, IDArt, cat);
}
double Devuelve_Base(const QString& cbarras, qint32 IDArt, Catalogo cat)
{
    return conVentasArts(0.0, [&](platform::Database& db) { return Devuelve_Base(db, cbarras, IDArt, cat); });
}

double Devuelve_PVP(platform::Database& db, const QString& cbarras, qint32 IDArt, Catalogo cat)
{
    return precioArts(db, QStringLiteral("PVPTickets") + Moneda(), cbarras, IDArt, cat);
}
double Devuelve_PVP(const QString& cbarras, qint32 IDArt, Catalogo cat)
{
    return conVentasArts(0.0, [&](platform::Database& db) { return Devuelve_PVP(db, cbarras, IDArt, cat); });
}

double Devuelve_Base_Venta(platform::Database& db, const QString& codigo, Catalogo cat)
{
    // Searches by code alone: an empty code is looked up as it is, without turning to an internal
    // number.
    return numeroArts(db, QStringLiteral("PVPMon") + Moneda(), kCBarras, codigo, cat);
}
double Devuelve_Base_Venta(const QString& codigo, Catalogo cat)
{
    return conVentasArts(0.0, [&](platform::Database& db) { return Devuelve_Base_Venta(db, codigo, cat); });
}

double Devuelve_Base_Compra(platform::Database& db, const QString& codigo, Catalogo cat)
{
    return numeroArts(db, QStringLiteral("PUCMon") + Moneda(), kCBarras, codigo, cat);
}
double Devuelve_Base_Compra(const QString& codigo, Catalogo cat)
{
    return conVentasArts(0.0, [&](platform::Database& db) { return Devuelve_Base_Compra(db, codigo, cat); });
}

QString Devuelve_Proveedor(platform::Database& db, const QString& C, Catalogo cat)
{
    // The same word covers a missing article and an empty field, so the caller cannot tell them
    // apart.
    return textoArts(db, QStringLiteral("Proveedor"), kCBarras, C, kVarios, kVarios, cat);
}
QString Devuelve_Proveedor(const QString& C, Catalogo cat)
{
    return conVentasArts(kVarios, [&](platform::Database& db) { return Devuelve_Proveedor(db, C, cat); });
}

QString Devuelve_Familia(platform::Database& db, const QString& C, Catalogo cat)
{
    return textoArts(db, QStringLiteral("Familia"), kCBarras, C, kVarios, kVarios, cat);
}
QString Devuelve_Familia(const QString& C, Catalogo cat)
{
    return conVentasArts(kVarios, [&](platform::Database& db) { return Devuelve_Familia(db, C, cat); });
}

QString Devuelve_Marca(platform::Database& db, const QString& C, Catalogo cat)
{
    return textoArts(db, QStringLiteral("Marca"), kCBarras, C, kVarios, kVarios, cat);
}
QString Devuelve_Marca(const QString& C, Catalogo cat)
{
    return conVentasArts(kVarios, [&](platform::Database& db) { return Devuelve_Marca(db, C, cat); });
}

QString Devuelve_Concepto(platform::Database& db, const QString& C, Catalogo cat)
{
    return textoArts(db, QStringLiteral("Concepto"), kCBarras, C, QString(), QString(), cat);
}
QString Devuelve_Concepto(const QString& C, Catalogo cat)
{
    return conVentasArts(QString(), [&](platform::Database& db) { return Devuelve_Concepto(db, C, cat); });
}

QString Devuelve_Referencia(platform::Database& db, const QString& C, Catalogo cat)
{
    return textoArts(db, QStringLiteral("Referencia"), kCBarras, C, QString(), QString(), cat);
}
QString Devuelve_Referencia(const QString& C, Catalogo cat)
{
    return conVentasArts(QString(), [&](platform::Database& db) { return Devuelve_Referencia(db, C, cat); });
}

double Devuelve_Coste(platform::Database& db, const QString& C, Catalogo cat)
{
    // The column is fixed here and does not follow Moneda(), unlike Devuelve_Base_Compra.
    return numeroArts(db, QStringLiteral("PUCMon2"), kCBarras, C, cat);
}
double Devuelve_Coste(const QString& C, Catalogo cat)
{
    return conVentasArts(0.0, [&](platform::Database& db) { return Devuelve_Coste(db, C, cat); });
}

double Devuelve_Existencias_Por_CInt(platform::Database& db, qint32 IDEnt, Catalogo cat)
{
    return numeroArts(db, QStringLiteral("Existencias"), QStringLiteral("cint"), IDEnt, cat);
}
double Devuelve_Existencias_Por_CInt(qint32 IDEnt, Catalogo cat)
{
    return conVentasArts(0.0, [&](platform::Database& db) { return Devuelve_Existencias_Por_CInt(db, IDEnt, cat); });
}

QString Devuelve_Segun_Referencia(platform::Database& db, const QString& Referencia, Catalogo cat)
{
    // Without this test a blank reference would return the first article whose own reference is
    // equally blank. Trimming serves the test alone; the search uses the reference as given.
    if (Referencia.trimmed().isEmpty())
        return QString();
    return Devuelve_Codigo_Segun_Referencia(db, Referencia, cat);
}
QString Devuelve_Segun_Referencia(const QString& Referencia, Catalogo cat)
{
    // Tested here as well so that a blank reference does not open a connection for nothing.
    if (Referencia.trimmed().isEmpty())
        return QString();
    return conVentasArts(QString(), [&](platform::Database& db) { return Devuelve_Segun_Referencia(db, Referencia, cat); });
}

bool NecesitaEspecificar(platform::Database& db, const QString& codigo, Catalogo cat)
{
    // The field must hold exactly 1; an unknown article, a Null or a failure means no.
    return numeroArts(db, QStringLiteral("Especifica"), kCBarras, codigo, cat) == 1;
}
bool NecesitaEspecificar(const QString& codigo, Catalogo cat)
{
    return conVentasArts(false, [&](platform::Database& db) { return NecesitaEspecificar(db, codigo, cat); });
}

QSet<QString> Codigos_A_Especificar(platform::Database& db, const QStringList& codigos, Catalogo cat)
{
    QSet<QString> r;
    // Prepared once and bound anew for each code, with the same rule as NecesitaEspecificar. If it
    // cannot be prepared the set comes back empty, as though no article needed specifying.
    auto q = db.prepare(QStringLiteral("SELECT Especifica FROM %1 WHERE CBarras = ? ORDER BY rowid LIMIT 1").arg(Tabla(cat)));
    if (!q)
        return r;
    for (const QString& c : codigos) {
        // For "A", "", "A", "B" with A flagged, the blank and the second A cost no query. A
        // repeated code that is not flagged is asked again, as the set remembers just the flagged
        // ones.
        if (c.isEmpty() || r.contains(c) || !q->bind({c}))
            continue;
        if (q->next() && q->value(0).isValid() && q->value(0).toDouble() == 1)
            r.insert(c);
        // Frees the statement from its current row so that the next code can be bound.
        q->reset();
    }
    return r;
}

} // namespace Arts
