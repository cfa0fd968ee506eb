#include "foundation/completado.h"

#include "foundation/base_ventas.h"
#include "platform/query.h"

namespace Basico {

QStringList Empiezan_Por(platform::Database& db, const QString& tabla, const QString& columna, const QString& prefijo,
                         int maximo)
{
    QStringList valores;
    if (prefijo.isEmpty() || maximo <= 0)
        return valores;
    // Every value that begins with the prefix sorts from the prefix itself up to the prefix
    // followed by the highest character, so the index gives them as one range.
    auto q = db.prepare(QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE %2 >= ? AND %2 < ? AND %2 <> '' "
                                       "ORDER BY %2 LIMIT ?")
                            .arg(tabla, columna));
    if (!q || !q->bind({prefijo, prefijo + QString::fromUcs4(U"\U0010FFFF", 1), maximo}))
        return valores;
    while (q->next())
        valores << q->text(0);
    return valores;
}

QStringList Empiezan_Por(const QString& tabla, const QString& columna, const QString& prefijo, int maximo)
{
    if (prefijo.isEmpty())
        return {};
    auto db = abreVentas();
    return db ? Empiezan_Por(*db, tabla, columna, prefijo, maximo) : QStringList();
}

} // namespace Basico
