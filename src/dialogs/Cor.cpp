/*
 * Keeps plain lists of names, each in its own table of the sales database. Every operation first
 * passes the table through Tabla_Valida and opens its own connection only for a known one.
 * Additions and deletions are then reported to mdOnline, after the connection has been released.
 */
#include "dialogs/Cor.h"

#include "foundation/base_ventas.h"
#include "foundation/online.h"

namespace Cor {

using Basico::abreVentas;

// A table name cannot be bound as a SQL parameter, so callers put this result into the statement
// text. It is the list's own spelling, never the caller's text; "" makes them stop before opening
// the database.
QString Tabla_Valida(const QString& tabla)
{
    static const QStringList tablas = {QStringLiteral("Bancos"), QStringLiteral("Marca"), QStringLiteral("UMedida"),
                                       QStringLiteral("TDescAbs")};
    for (const QString& t : tablas) {
        if (t.compare(tabla, Qt::CaseInsensitive) == 0)
            return t;
    }
    return QString();
}

bool Asegura_Tabla(const QString& tabla)
{
    const QString nombre = Tabla_Valida(tabla);
    auto db = nombre.isEmpty() ? nullptr : abreVentas();
    if (!db)
        return false;
    if (!db->tableExists(nombre))
        db->execute(QStringLiteral("CREATE Table %1(Nombre VARCHAR(50))").arg(nombre));
    // The table is looked up again instead of relying on the result of execute, so the answer is
    // whether it exists now.
    return db->tableExists(nombre);
}

std::optional<QStringList> Nombres(const QString& tabla)
{
    const QString nombre = Tabla_Valida(tabla);
    auto db = nombre.isEmpty() ? nullptr : abreVentas();
    if (!db)
        return std::nullopt;
    auto filas = db->openRecordset(QStringLiteral("Select Nombre From %1 Order by Nombre").arg(nombre));
    if (!filas)
        return std::nullopt;
    QStringList nombres;
    for (; !filas->eof(); filas->moveNext()) {
        // Rows with a null name are left out of the list.
        if (!filas->isNull(QStringLiteral("Nombre")))
            nombres << filas->text(QStringLiteral("Nombre"));
    }
    return nombres;
}

Alta Inserta_Nombre(const QString& tabla, const QString& nombre)
{
    if (nombre.isEmpty())
        return Alta::Vacia;
    if (nombre.size() > Largo_Nombre)
        return Alta::Larga;
    const QString t = Tabla_Valida(tabla);
    auto db = t.isEmpty() ? nullptr : abreVentas();
    if (!db)
        return Alta::Error;
    const QVariant hay = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nombre = ?").arg(t), {nombre});
    // An invalid value means the count itself failed; it must not pass for 0, or the insert would
    // go ahead unchecked.
    if (!hay.isValid())
        return Alta::Error;
    if (hay.toInt() > 0)
        return Alta::Existe;
    if (!db->execute(QStringLiteral("INSERT INTO %1 (Nombre) VALUES (?)").arg(t), {nombre}))
        return Alta::Error;
    // Releases the connection before the change is recorded; only a completed insert gets this
    // far.
    db.reset();
    mdOnline::Registra_Cambio_Online(Basico::kVentas, t, {QStringLiteral("Nombre"), nombre});
    return Alta::Hecha;
}

bool Elimina_Nombre(const QString& tabla, const QString& nombre)
{
    const QString t = Tabla_Valida(tabla);
    auto db = t.isEmpty() ? nullptr : abreVentas();
    if (!db)
        return false;
    auto filas = db->openRecordset(QStringLiteral("Select Nombre From %1 Order by Nombre").arg(t));
    // Deletes the single row where findFirst stopped. A name not found gives false, as a failed
    // delete does, and nothing is recorded.
    if (!filas || !filas->findFirst(QStringLiteral("Nombre = ?"), {nombre}) || !filas->remove())
        return false;
    // The recordset came from `db`, so it is released first.
    filas.reset();
    db.reset();
    mdOnline::Registra_Borrado_Online(Basico::kVentas, t, {QStringLiteral("Nombre"), nombre});
    return true;
}

} // namespace Cor
