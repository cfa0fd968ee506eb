/*
 * Builds the article search and export statements, runs them row by row and deletes single rows of
 * the second catalogue. A Consulta carries its SQL together with the values for its placeholders,
 * and the two must stay in the same order. The builders write the SELECT, let dondeLocArts append
 * the filters and then add the ORDER BY; Recorre binds and reads the result, and Ejecuta collects
 * its rows in memory.
 */
#include "masters/LocArts.h"

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Arts_Unidad.h"
#include "masters/Vendedores.h"
#include "platform/query.h"

namespace LocArts {

// Works only in a LIKE that declares ESCAPE '\'. The text 50% becomes %50\%%, which finds "50%"
// and not any 50. The backslash is escaped as well, or a typed one would act on the character
// after it.
QString Patron_Contiene(const QString& texto)
{
    QString patron = QStringLiteral("%");
    for (const QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'*' || c == u'?' || c == u'[' || c == u'\\')
            patron += u'\\';
        patron += c;
    }
    return patron + u'%';
}

// A column name cannot be a bound parameter, so the order goes into the SQL as text; returning one
// of two constants keeps the caller's string out of the statement.
QString Columna_Orden(const QString& Orden)
{
    return Orden.compare(QStringLiteral("CBarras"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CBarras")
                                                                             : QStringLiteral("Concepto");
}

namespace {

// The where part of both statements, clauses in a fixed order.
void dondeLocArts(const Filtros& f, Consulta& c)
{
    QStringList clausulas;
    auto contiene = [&](const char* columna, const QString& texto) {
        // An empty filter must add no clause: the pattern %% would still drop the rows where the
        // column is Null.
        if (texto.isEmpty())
            return;
        clausulas << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QLatin1String(columna));
        c.parametros << Patron_Contiene(texto);
    };
    contiene("Concepto", f.concepto);
    if (!f.codigo.isEmpty()) {
        clausulas << QStringLiteral("(CBarras = ? OR Referencia = ?)");
        // Bound twice, once for each placeholder of the clause above. Concept "pan" with code
        // "123" gives the values %pan%, 123, 123.
        c.parametros << f.codigo << f.codigo;
    }
    contiene("Marca", f.marca);
    contiene("Familia", f.familia);
    contiene("Proveedor", f.proveedor);
    if (!clausulas.isEmpty())
        c.sql += QStringLiteral(" WHERE ") + clausulas.join(QStringLiteral(" AND "));
}

} // namespace

Consulta Consulta_Busqueda(const Filtros& f, bool referencia, bool base, const QString& Orden, Arts::Catalogo cat)
{
    Consulta c;
    // The price column's name is made of two parts, PVPMon or PVPTickets followed by what
    // Arts::Moneda() returns. Rows are read by position, so changing the column order here changes
    // what a reader finds at each index.
    c.sql = QStringLiteral("SELECT CInt, %1, Concepto, Proveedor, %2%3, Existencias, rowid FROM %4")
                .arg(referencia ? QStringLiteral("Referencia") : QStringLiteral("CBarras"),
                     base ? QStringLiteral("PVPMon") : QStringLiteral("PVPTickets"), Arts::Moneda(),
                     Arts::Tabla(cat));
    dondeLocArts(f, c);
    c.sql += QStringLiteral(" ORDER BY ") + Columna_Orden(Orden);
    return c;
}

Consulta Consulta_Exportacion(const Filtros& f, const QString& Orden, Arts::Catalogo cat)
{
    Consulta c;
    c.sql = QStringLiteral("SELECT * FROM ") + Arts::Tabla(cat);
    dondeLocArts(f, c);
    c.sql += QStringLiteral(" ORDER BY ") + Columna_Orden(Orden);
    return c;
}

bool Recorre(const Consulta& c, const std::function<void(QStringList& fila)>& fila, QStringList* campos)
{
    auto db = Basico::abreVentas();
    return db && Recorre(*db, c, fila, campos);
}

bool Recorre(platform::Database& db, const Consulta& c, const std::function<void(QStringList& fila)>& fila,
             QStringList* campos)
{
    auto q = db.prepare(c.sql);
    if (!q || !q->bind(c.parametros))
        return false;
    const int columnas = q->columnCount();
    if (campos) {
        campos->clear();
        // Filled before the first row is read, so the names are there even when nothing matches.
        for (int i = 0; i < columnas; ++i)
            *campos << q->columnName(i);
    }
    QStringList valores;
    while (q->next()) {
        // The callback may move the list away, as Ejecuta does, so it is cleared and filled anew
        // for each row.
        valores.clear();
        valores.reserve(columnas);
        for (int i = 0; i < columnas; ++i)
            valores << q->text(i);
        fila(valores);
    }
    // next() also stops on an error, so the kind of error decides the result; by then the callback
    // may already have received some rows.
    return q->lastErrorKind() == platform::DbError::None;
}

Resultado Ejecuta(const Consulta& c)
{
    Resultado r;
    r.ok = Recorre(c, [&](QStringList& fila) { r.filas.push_back(std::move(fila)); }, &r.campos);
    if (!r.ok)
        r.filas.clear();
    return r;
}

bool Borra_Catalogo(platform::Database& db, qint64 fila)
{
    // Checked in this form, which the other one calls, so both ways in need the right.
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::GestionArticulos))
        return false;
    return db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Arts::Tabla(Arts::Catalogo::ArtsExt)), {fila})
           && db.rowsAffected() == 1;
}

bool Borra_Catalogo(qint64 fila)
{
    auto db = Basico::abreVentas();
    return db && Borra_Catalogo(*db, fila);
}

} // namespace LocArts
