/*
 * Sets up, inside a database file, a table of touched document keys and the triggers that fill it.
 * For each sale header table found, three triggers cover insert, update and delete. Every object
 * is created only if absent, so the call can be repeated. No transaction is opened here, so a
 * caller wanting all or nothing must hold one.
 */
#include "foundation/notas_ventas.h"

#include "platform/database.h"

namespace Notas_Ventas {

bool Crea(platform::Database& db, const QString& alias)
{
    const QString tabla = QString::fromLatin1(kTabla);
    // Numero has no declared type, so SQLite keeps each value as it was stored.
    if (!db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (Tipo TEXT NOT NULL, Numero, Serie TEXT NOT NULL)").arg(alias, tabla))
        || !db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2_Doc ON %2 (Tipo, Numero, Serie)").arg(alias, tabla)))
        return false;
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        const QVariant hay = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                                                      "COLLATE NOCASE)")
                                           .arg(alias),
                                       {QStringLiteral("Gral") + tipo});
        // Invalid means the query failed; a missing table gives 0 and is skipped.
        if (!hay.isValid())
            return false;
        if (hay.toLongLong() == 0)
            continue;
        // (only what SQLite itself knows: any program writing the file runs it)
        const auto nota = [&tipo](const char* fila) {
            // IS matches two Null numbers, which = would not, so each key is noted once.
            return QStringLiteral("INSERT INTO Cobros_Tocados (Tipo, Numero, Serie) SELECT '%1', %2.Numero, COALESCE(%2.Serie, '') WHERE "
                                  "NOT EXISTS (SELECT 1 FROM Cobros_Tocados WHERE Tipo = '%1' AND Numero IS %2.Numero AND Serie = "
                                  "COALESCE(%2.Serie, ''));")
                .arg(tipo, QLatin1String(fila));
        };
        const QString cabecera = QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1.Cobros_Tocado_%2_%3 AFTER %4 ON Gral%2 BEGIN %5 END");
        // An update notes both keys: renumbering 7 to 8 leaves 8 and 7.
        if (!db.execute(cabecera.arg(alias, tipo, QStringLiteral("Alta"), QStringLiteral("INSERT"), nota("NEW")))
            || !db.execute(cabecera.arg(alias, tipo, QStringLiteral("Cambio"), QStringLiteral("UPDATE"), nota("NEW") + nota("OLD")))
            || !db.execute(cabecera.arg(alias, tipo, QStringLiteral("Baja"), QStringLiteral("DELETE"), nota("OLD"))))
            return false;
    }
    return true;
}

} // namespace Notas_Ventas
