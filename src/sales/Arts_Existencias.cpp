#include "sales/Arts_Existencias.h"

#include "foundation/base_ventas.h"
#include "foundation/online.h"
#include "foundation/valores_sql.h"
#include "masters/CArts.h"
#include "platform/clock.h"

namespace Arts {

namespace {

// The article row a stock change acts on: the first by code, else the first by reference.
// nullopt when there is none; `fallo` set when the database failed.
std::optional<qint64> filaStock(platform::Database& db, const QString& codigo, bool* fallo)
{
    for (const char* campo : {"CBarras", "Referencia"}) {
        const QVariant fila = db.scalar(
            QStringLiteral("SELECT rowid FROM Arts WHERE %1 = ? ORDER BY rowid LIMIT 1").arg(QLatin1String(campo)), {codigo});
        if (fila.isValid())
            return fila.toLongLong();
        if (db.lastErrorKind() != platform::DbError::None) {
            *fallo = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

bool Variacion_Nula(double Variacion)
{
    return std::abs(Variacion) <= 1e-05;
}

bool Varia_Existencias(platform::Database& db, const QString& codigo, double Variacion, Pendientes& despues)
{
    if (Variacion_Nula(Variacion))
        return true;
    bool fallo = false;
    const auto fila = filaStock(db, codigo, &fallo);
    if (!fila)
        return !fallo;
    // A partitioned article holds no stock. The record names the row changed by its own code,
    // whatever it was found by.
    const double cantidad = Variacion;
    const QVariant cbarras =
        db.scalar(QStringLiteral("UPDATE Arts SET Existencias = COALESCE(Existencias, 0) + ?, F_Stock = ? WHERE rowid = ? "
                                 "AND COALESCE(EsCompuesto, 0) <> 2 RETURNING COALESCE(CBarras, '')"),
                  {cantidad, platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")), *fila});
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    // Without change records there is nothing to keep per line.
    if (!cbarras.isValid() || !mdOnline::Incrementos_Activos())
        return true;
    despues.anade([cbarras = cbarras.toString(), cantidad] {
        mdOnline::Registra_Incremento_Online(Basico::kVentas, QStringLiteral("Arts"),
                                             mdOnline::Clave_Online(QStringLiteral("cbarras"), cbarras),
                                             QStringLiteral("Existencias"), Basico::Numero_SQL(cantidad));
    });
    return true;
}

void Varia_Existencias(const QString& codigo, double Variacion)
{
    if (Variacion_Nula(Variacion))
        return;
    auto db = Basico::abreVentas();
    if (!db)
        return;
    Pendientes despues;
    Unidad u(*db);
    if (u.ok() && Varia_Existencias(*db, codigo, Variacion, despues) && u.commit())
        despues.registra();
}

bool Traspasa_Existencias(platform::Database& db, const QString& codigo, double Variacion, const QString& NForm,
                          const QString& Tienda)
{
    if (NForm != QLatin1String("TraspasoSal") && NForm != QLatin1String("TraspasoEnt"))
        return true;
    if (Variacion_Nula(Variacion))
        return true;
    if (CArts::DevuelveTipoCompuesto(db, codigo) == 2)
        return true;
    const QVariant tienda = db.scalar(QStringLiteral("SELECT Codigo FROM Tiendas WHERE Nombre = ? ORDER BY rowid LIMIT 1"),
                                      {Tienda});
    if (!tienda.isValid())
        return db.lastErrorKind() == platform::DbError::None;
    const qint64 codTienda = tienda.toLongLong();
    const double cantidad = -(Variacion);
    if (!db.execute(QStringLiteral("UPDATE Tiendas_Stock SET Existencias = COALESCE(Existencias, 0) + ? WHERE rowid = "
                                   "(SELECT rowid FROM Tiendas_Stock WHERE CBarras = ? AND codTienda = ? ORDER BY rowid "
                                   "LIMIT 1)"),
                    {cantidad, codigo, codTienda}))
        return false;
    if (db.rowsAffected() > 0)
        return true;
    return db.execute(QStringLiteral("INSERT INTO Tiendas_Stock (CBarras, codTienda, Existencias) VALUES (?, ?, ?)"),
                      {codigo, codTienda, cantidad});
}

void Traspasa_Existencias(const QString& codigo, double Variacion, const QString& NForm, const QString& Tienda)
{
    if ((NForm != QLatin1String("TraspasoSal") && NForm != QLatin1String("TraspasoEnt")) || Variacion_Nula(Variacion))
        return;
    auto db = Basico::abreVentas();
    if (!db)
        return;
    Unidad u(*db);
    if (u.ok() && Traspasa_Existencias(*db, codigo, Variacion, NForm, Tienda))
        u.commit();
}

void Variaciones::suma(const QString& codigo, double cantidad, const QString& tienda)
{
    for (auto& c : m_cambios)
        if (c.codigo == codigo && c.tienda == tienda) {
            c.cantidad += cantidad;
            return;
        }
    m_cambios.push_back({codigo, tienda, cantidad});
}

bool Variaciones::aplica(platform::Database& db, Pendientes& despues, const QString& NForm) const
{
    for (const auto& c : m_cambios) {
        const bool ok = c.tienda.isEmpty() ? Varia_Existencias(db, c.codigo, c.cantidad, despues)
                                           : Traspasa_Existencias(db, c.codigo, c.cantidad, NForm, c.tienda);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace Arts
