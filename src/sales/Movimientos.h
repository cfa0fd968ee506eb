#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The cash and bank book (table Movimientos of each yearly database). A movement lives in the
// yearly file of its date; its ID is unique in that file (taken inside the write transaction).
// Every write moves the stored opening balances (table Saldo) of the later days in its
// transaction: the old effect off, the new one on, so that they never drift from the movements.
namespace Movimientos {

struct Movimiento {
    qint32 ID = -1;
    qint32 Numero = 0;
    QString Serie;
    QDate Fecha;
    QString Banco;
    QString Concepto;
    double Cantidad = 0;
    // 0 money in, 1 money out.
    int Entrada = 0;
};

// What a movement does to its bank's balance: +Cantidad in, -Cantidad out.
double Efecto(const Movimiento& m);

// The next free ID of the movements of the yearly file attached under `esquema`: the highest
// plus one (1 for an empty table); nullopt when it cannot be read. Read it inside the write
// transaction that inserts the row.
std::optional<qint32> ID_Siguiente(platform::Database& db, const QString& esquema);

// Moves by `Importe` the stored opening balances of `Banco` dated after `Fecha`, in the yearly
// file of `Fecha` and in every later one, on the caller's connection and unit of work (a yearly
// file it has not attached is attached for the purpose). False when a write failed.
bool Actualiza_Saldos(platform::Database& db, const QDate& Fecha, const QString& Banco, double Importe);

// The one insert of a movement: the row into the yearly file attached under `esquema` with the
// next ID (written back into `m.ID`) and its effect on the later balances. The amount is kept
// to the cent. False when a step failed (the caller rolls back).
bool Inserta(platform::Database& db, const QString& esquema, Movimiento& m);

// The stored movement of that ID, nullopt when there is none or it cannot be read.
std::optional<Movimiento> Lee(platform::Database& db, const QString& esquema, qint32 ID);

// The movement of that ID in the yearly file of `Ano`, on a connection of its own.
std::optional<Movimiento> Lee(int Ano, qint32 ID);
// The ID of movement `Numero` of `Serie` in the yearly file of `Ano`; nullopt when none.
std::optional<qint32> Busca_Por_Numero(int Ano, qint32 Numero, const QString& Serie);

// The number a new movement of `Serie` gets: the "Movs" counter plus one (not taken).
qint32 Siguiente_Numero(const QString& Serie);

// Records a movement in the yearly file attached under `esquema` ("ano" unless told): a new
// one (NumMov -1) numbered by the movements counter and stamped with the default series, or
// rewrites movement NumMov of the default series (its series kept). `importe` is stored rounded
// to the active currency's decimals; EsEntrada stores Entrada 0 (money in), else 1. The later
// balances move by the change. "Ventas.mdb" is the main file or attached as "ventas".
// Gives the movement's number, nullopt on failure (the caller rolls back).
std::optional<qint32> Introduce_Movimiento(platform::Database& db, const QString& esquema, qint32 NumMov,
                                           const QString& Fecha, const QString& Banco, const QString& concepto,
                                           double importe, bool EsEntrada);

// The movement window's save and delete, each one unit of work on its own connection, the
// change records after the commit. Saving needs right 4 and, for a stored movement, right 10;
// deleting needs right 4 (the seller is told). A stored movement is addressed by its year's
// file and ID; when its date moves to another year it moves to that year's file. A save of a
// new movement in the current year raises the series' "Movs" counter to its number.
struct Resultado {
    bool ok = false;
    QString mensaje;   // the reason, "" when the seller was already told
    qint32 ID = -1;
    int Ano = 0;
};
// The columns' lengths: longer texts are refused, and so is an amount outside the money range.
inline constexpr int Largo_Concepto = 255;
inline constexpr int Largo_Banco = 50;
// Why a movement cannot be stored as it stands (a text too long, an amount out of range), or "".
QString Motivo_Invalido(const Movimiento& m);
Resultado Graba_Movimiento(Movimiento m, int Ano_Guardado);
Resultado Borra_Movimiento(int Ano, qint32 ID);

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
