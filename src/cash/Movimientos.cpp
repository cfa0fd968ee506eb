/*
 * Writes one movement into the cash book of an attached yearly file, and looks up the bank of a
 * payment method. A new movement takes its number from the counter and its ID from the table,
 * inside the same transaction as the insert, and each failure returns before the commit. The
 * caller must have attached the yearly file under the alias it passes.
 */
#include "cash/Movimientos.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "masters/Series.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Movimientos {

std::optional<qint32> Introduce_Movimiento(platform::Database& db, const QString& esquema, qint32 NumMov,
                                           const QString& Fecha, const QString& Banco, const QString& concepto,
                                           double importe, bool EsEntrada)
{
    // The alias goes into the statement: only a plain name is taken.
    for (QChar c : esquema)
        if (!c.isLetterOrNumber() && c != u'_')
            return std::nullopt;
    const QString tabla = esquema + QStringLiteral(".Movimientos");
    // Formatted for the active currency and read back, so the value stored is the one that format
    // shows.
    const double cantidad = platform::textValue(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe));
    const int entrada = EsEntrada ? 0 : 1;
    platform::Transaction t(db);
    if (!t.ok())
        return std::nullopt;
    const QString serie = Series::Serie_Defecto(db);
    if (NumMov == -1) {
        const auto numero = Contadores::Toma_Siguiente(db, QStringLiteral("Movs"), serie);
        if (!numero)
            return std::nullopt;
        // MAX is Null on an empty table and reads as 0, so the first ID is 1.
        const qint64 id = db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tabla)).toLongLong() + 1;
        if (!db.execute(QStringLiteral("INSERT INTO %1 (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(tabla),
                        {id, *numero, Fecha, concepto, cantidad, entrada, Banco, serie}))
            return std::nullopt;
        // The number handed back is Numero, not the row's ID: a later rewrite finds the row by it.
        NumMov = *numero;
    } else if (!db.execute(QStringLiteral("UPDATE %1 SET Fecha = ?, Concepto = ?, Banco = ?, Cantidad = ?, Entrada = ?, "
                                          "Serie = ? WHERE Numero = ?")
                               .arg(tabla),
                           {Fecha, concepto, Banco, cantidad, entrada, serie, NumMov})) {
        return std::nullopt;
    }
    if (!t.commit())
        return std::nullopt;
    return NumMov;
}

QString Devuelve_Banco(platform::Database& db, const QString& FPago)
{
    return db.scalar(QStringLiteral("SELECT Banco FROM FPago WHERE Nombre = ?"), {FPago}).toString();
}

} // namespace Movimientos
