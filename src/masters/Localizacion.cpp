/*
 * Runs filtered searches and column listings on a table named by the caller. Busca turns the
 * filters into conditions joined by AND, reusing the LIKE pattern of LocArts, and returns the rows
 * as texts. Filter texts are bound, while table and column names become part of the SQL, so those
 * must come from the program and not from typed input.
 */
#include "masters/Localizacion.h"

#include "foundation/base_ventas.h"
#include "masters/LocArts.h"
#include "platform/database.h"

namespace Localizacion {

namespace {

QString locNombreSql(const QString& columna)
{
    // A name with a space needs brackets to be read as one identifier.
    return columna.contains(u' ') ? u'[' + columna + u']' : columna;
}

} // namespace

// The comparison is exact, including case. `permitidas` needs at least one column: an empty list
// gives "", which leaves the ORDER BY of Busca without a column.
QString Orden_Valido(const QString& orden, const QStringList& permitidas)
{
    for (const QString& p : permitidas)
        if (p == orden)
            return p;
    return permitidas.value(0);
}

std::optional<std::vector<QStringList>> Busca(const QString& tabla, const QStringList& columnas,
                                              const std::vector<Filtro>& filtros, const QString& orden,
                                              const QStringList& permitidas)
{
    QStringList condiciones;
    QVariantList valores;
    for (const Filtro& f : filtros) {
        if (f.texto.isEmpty())
            continue;
        switch (f.tipo) {
        case Filtro::Contiene:
            condiciones << locNombreSql(f.columna) + QStringLiteral(" LIKE ? ESCAPE '\\'");
            valores << LocArts::Patron_Contiene(f.texto);
            break;
        case Filtro::Igual:
            condiciones << locNombreSql(f.columna) + QStringLiteral(" = ?");
            valores << f.texto;
            break;
        case Filtro::Telefono:
            // Ignores f.columna; the table searched must have these four columns.
            condiciones << QStringLiteral("(Tfno1 = ? OR Tfno2 = ? OR Movil = ? OR Fax = ?)");
            valores << f.texto << f.texto << f.texto << f.texto;
            break;
        }
    }
    QStringList campos;
    // Aliases c0, c1... let the rows be read by index whatever the column is called: "Nombre" and
    // "Forma Pago" become Nombre AS c0, [Forma Pago] AS c1.
    for (int i = 0; i < columnas.size(); ++i)
        campos << QStringLiteral("%1 AS c%2").arg(locNombreSql(columnas[i])).arg(i);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(campos.join(QStringLiteral(", ")), tabla);
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // rowid settles ties, so rows with equal sort values keep a fixed order between searches.
    sql += QStringLiteral(" ORDER BY %1, rowid").arg(locNombreSql(Orden_Valido(orden, permitidas)));

    auto db = Basico::abreVentas();
    auto rs = db ? db->openRecordset(sql, valores) : nullptr;
    // Tells a failed read from a search without matches, which returns an empty vector.
    if (!rs)
        return std::nullopt;
    std::vector<QStringList> filas;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fila;
        for (int i = 0; i < columnas.size(); ++i)
            fila << rs->text(QStringLiteral("c%1").arg(i));
        filas.push_back(fila);
    }
    return filas;
}

QStringList Valores(const QString& tabla, const QString& columna, bool distintos)
{
    QStringList lista;
    auto db = Basico::abreVentas();
    const QString c = locNombreSql(columna);
    auto rs = db ? db->openRecordset(QStringLiteral("SELECT %1%2 AS v FROM %3 WHERE %2 IS NOT NULL ORDER BY %2")
                                         .arg(distintos ? QStringLiteral("DISTINCT ") : QString(), c, tabla))
                 : nullptr;
    // Here a failed read gives an empty list, the same as a column without values.
    for (; rs && !rs->eof(); rs->moveNext())
        lista << rs->text(QStringLiteral("v"));
    return lista;
}

} // namespace Localizacion
