/*
 * Reads the brand, family and supplier names that fill pick lists. The forms taking a connection
 * run one query each through a shared reader, which drops Null names and, unless told otherwise,
 * empty ones. The forms without a connection open the sales database first and pass it on, giving
 * an empty list when it does not open.
 */
#include "masters/Arts_Listas.h"

#include "foundation/base_ventas.h"

namespace Arts {

namespace {

QStringList nombresArts(platform::Database& db, const QString& sql, const QString& campo, bool vaciosTambien)
{
    QStringList nombres;
    auto rs = db.openRecordset(sql);
    for (; rs && !rs->eof(); rs->moveNext()) {
        // Null is tested apart from empty text because the supplier list keeps empty names but not
        // Null ones.
        if (rs->isNull(campo))
            continue;
        const QString nombre = rs->text(campo);
        if (nombre.isEmpty() && !vaciosTambien)
            continue;
        nombres << nombre;
    }
    return nombres;
}

template <typename F>
QStringList conVentasListas(F lista)
{
    auto db = Basico::abreVentas();
    return db ? lista(*db) : QStringList();
}

} // namespace

QStringList ActualizaMarcas(platform::Database& db)
{
    return nombresArts(db, QStringLiteral("SELECT nombre FROM marca ORDER BY nombre"), QStringLiteral("nombre"), false);
}
QStringList ActualizaMarcas()
{
    return conVentasListas([](platform::Database& db) { return ActualizaMarcas(db); });
}

QStringList ActualizaFamilias(platform::Database& db)
{
    return nombresArts(db, QStringLiteral("SELECT nombre FROM familia ORDER BY nombre"), QStringLiteral("nombre"), false);
}
QStringList ActualizaFamilias()
{
    return conVentasListas([](platform::Database& db) { return ActualizaFamilias(db); });
}

QStringList ActualizaProveedores(platform::Database& db)
{
    return nombresArts(db, QStringLiteral("SELECT proveedor FROM proveedores ORDER BY proveedor"),
                       QStringLiteral("proveedor"), true);
}
QStringList ActualizaProveedores()
{
    return conVentasListas([](platform::Database& db) { return ActualizaProveedores(db); });
}

} // namespace Arts
