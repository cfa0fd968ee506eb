/*
 * Finds the shop a transfer names, by code or by exact name, and adds the code column to a
 * transfer header table that lacks it.
 */
#include "sales/Tienda_Traspaso.h"

#include "platform/database.h"

namespace Tienda_Traspaso {

Hallada Busca(platform::Database& db, std::optional<qint64> codigo, const QString& nombre)
{
    Hallada h;
    const QVariant v = codigo ? db.scalar(QStringLiteral("SELECT Codigo FROM Tiendas WHERE Codigo = ? LIMIT 1"), {*codigo})
                              : db.scalar(QStringLiteral("SELECT Codigo FROM Tiendas WHERE Nombre = ? ORDER BY rowid LIMIT 1"),
                                          {nombre});
    // An invalid value without an error is a shop not found, which returns leida true and no code.
    if (!v.isValid() && db.lastErrorKind() != platform::DbError::None)
        return h;
    h.leida = true;
    if (v.isValid() && !v.isNull())
        h.codigo = v.toLongLong();
    return h;
}

bool Asegura_Columna(platform::Database& db, const QString& esquema, const QString& tabla)
{
    // An empty answer means the columns could not be read, so the table is left unaltered.
    const auto hay = db.tableHasColumn(tabla, kColumna, esquema);
    if (!hay)
        return false;
    return *hay || db.execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 LONG").arg(esquema, tabla, kColumna));
}

} // namespace Tienda_Traspaso
