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

// The bank of a payment method (FPago.Banco), "" when none.
QString Devuelve_Banco(platform::Database& db, const QString& FPago);

} // namespace Movimientos
