#pragma once
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The cash and bank book (table Movimientos of each yearly database).
namespace Movimientos {

// Records a movement in the yearly file attached under `esquema` ("ano" unless told): a new
// one (NumMov -1) numbered by the movements counter and stamped with the default series, or
// rewrites movement NumMov. `importe` is stored formatted for the active currency; EsEntrada
// stores Entrada 0 (money in), else 1. "Ventas.mdb" is the main file or attached as "ventas".
// Gives the movement's number, nullopt on failure (the caller rolls back).
std::optional<qint32> Introduce_Movimiento(platform::Database& db, const QString& esquema, qint32 NumMov,
                                           const QString& Fecha, const QString& Banco, const QString& concepto,
                                           double importe, bool EsEntrada);

} // namespace Movimientos

// Cash movements of documents paid after their day.
namespace Universal {

// Records money received on a document of an earlier day: a movement of today in the yearly file
// attached under `esquema` (today's year), numbered by the movements counter of `Serie` (raised
// in the caller's unit of work), `Cantidad` exactly as given and
// the concept "Recuperación pendiente a efectivo", in the bank the method feeds (FPago.Banco; the
// method's own name when no row names it). "Ventas.mdb" is the main file or attached as
// "ventas". Gives the movement's number, nullopt on failure (the caller rolls back). The caller
// records the row ("Numero" = the number) after its commit.
std::optional<qint32> Anado_Movimiento_Caja(platform::Database& db, const QString& esquema, double Cantidad,
                                            const QString& FPago, const QString& Serie);
// The same as a unit of work of its own on today's yearly file, with its change record.
bool Anado_Movimiento_Caja(double Cantidad, const QString& FPago, const QString& Serie);

} // namespace Universal
