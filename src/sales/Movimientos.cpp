#include "sales/Movimientos.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "masters/FPago.h"
#include "masters/Series.h"
#include "platform/database.h"
#include "foundation/bases.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace Movimientos {

namespace {

// An attached file's alias as it may stand in a statement: a plain name.
bool movimientosAliasValido(const QString& esquema)
{
    if (esquema.isEmpty())
        return false;
    for (QChar c : esquema)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    return true;
}

} // namespace

std::optional<qint32> Introduce_Movimiento(platform::Database& db, const QString& esquema, qint32 NumMov,
                                           const QString& Fecha, const QString& Banco, const QString& concepto,
                                           double importe, bool EsEntrada)
{
    // The alias goes into the statement: only a plain name is taken.
    if (!movimientosAliasValido(esquema))
        return std::nullopt;
    const QString tabla = esquema + QStringLiteral(".Movimientos");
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
        const qint64 id = db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tabla)).toLongLong() + 1;
        if (!db.execute(QStringLiteral("INSERT INTO %1 (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(tabla),
                        {id, *numero, Fecha, concepto, cantidad, entrada, Banco, serie}))
            return std::nullopt;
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

} // namespace Movimientos

namespace Universal {

std::optional<qint32> Anado_Movimiento_Caja(platform::Database& db, const QString& esquema, double Cantidad,
                                            const QString& FPago, const QString& Serie)
{
    if (!Movimientos::movimientosAliasValido(esquema))
        return std::nullopt;
    const QString tabla = esquema + QStringLiteral(".Movimientos");
    platform::Transaction t(db);
    if (!t.ok())
        return std::nullopt;
    const auto numero = Contadores::Toma_Siguiente(db, QStringLiteral("Movs"), Serie);
    if (!numero)
        return std::nullopt;
    const qint64 id = db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tabla)).toLongLong() + 1;
    const QString fecha = platform::Clock::today().toString(QStringLiteral("yyyyMMdd"));
    // The money lands where the method feeds ("Efectivo" into "Caja"), where that bank's
    // closing looks for it; a method no row names keeps its own name.
    QString banco = FPago::Devuelve_Banco(db, FPago);
    if (banco.isEmpty())
        banco = FPago;
    if (!db.execute(QStringLiteral("INSERT INTO %1 (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie) "
                                   "VALUES (?, ?, ?, ?, ?, 0, ?, ?)")
                        .arg(tabla),
                    {id, *numero, fecha, QStringLiteral("Recuperación pendiente a efectivo"),
                     Cantidad, banco, Serie})
        || !t.commit())
        return std::nullopt;
    return numero;
}

bool Anado_Movimiento_Caja(double Cantidad, const QString& FPago, const QString& Serie)
{
    const int ano = platform::Clock::today().year();
    Basico::Crea_Base_Ano(ano);
    const QString base = Basico::Nombre_Base_Ano(ano);
    auto db = Basico::abreVentas();
    if (!db || !db->attach(Basico::Ruta_Fichero(base), QStringLiteral("ano")))
        return false;
    std::optional<qint32> numero;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return false;
        numero = Anado_Movimiento_Caja(*db, QStringLiteral("ano"), Cantidad, FPago, Serie);
        if (!numero || !t.commit())
            return false;
    }
    db.reset();
    mdOnline::Registra_Cambio_Online(base, QStringLiteral("Movimientos"), mdOnline::Clave_Online(QStringLiteral("Numero"), *numero));
    return true;
}

} // namespace Universal
