#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The daily opening balances the day closing stores in each yearly file (table Saldo).
namespace Cierres {

// The alias under which the connection reads the yearly file of `ano`: the one it already has,
// else the file is attached for the purpose (as "saldos<ano>"); "" when the year has no file;
// nullopt when it cannot be attached.
std::optional<QString> Alias_Ano(platform::Database& db, int ano);

// Discards the stored balances of every bank from `fecha` on (that day included), in the yearly
// files of `fecha`'s year up to the current year, so that the closing computes them again; a
// date of today discards nothing. Works on the caller's connection and unit of work: a yearly
// file it has attached is used under its alias, another one is attached for the purpose; a year
// without a file or without the table has nothing to discard. False when a delete failed.
bool Depura_Cierres(platform::Database& db, const QDate& fecha);

// Carries the stored openings of `Banco` of every day after `Fecha` (in the yearly files of its
// year up to the current one) by `Centimos`: what a change of `Fecha`'s reading moves in every
// opening rolled over it. On the caller's connection and unit of work; an amount outside the
// money range is left as stored. False when a read or a write failed.
bool Traslada_Aperturas(platform::Database& db, const QDate& Fecha, const QString& Banco, qint64 Centimos);

// What the closing's bank sums count of the sale documents of [Desde, Hasta) of `Serie` (nullopt:
// every series), by closing line (Ventas_Dia::Parte::Cuenta: the bank, "Pendiente"): tickets,
// invoices, and delivery notes with "Cobro total" (those not collected left out with "Cierre
// albaranes"), each sale once and net of the change; money taken under no bank is the cash's.
// `No_Efectivo_Caja`: what methods that are not cash took while booked to the cash box.
struct Cuentas_Ventas {
    QHash<QString, qint64> Sumas;
    qint64 No_Efectivo_Caja = 0;
    QList<int> No_Leidos;
};
Cuentas_Ventas Suma_Cuentas_Ventas(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie);

// The purge a saved or deleted sale document needs: a document the bank sums count (tickets,
// invoices, and delivery notes with "Cobro total") discards the balances from the earlier of
// its stored and its new date (either may be missing). Other types discard nothing; nor does a
// stored document kept on its date (or deleted) where "Ventas.mdb" holds the record of money
// taken, which books the change today.
bool Depura_Documento(platform::Database& db, const QString& NForm, const std::optional<QDate>& Anterior,
                      const std::optional<QDate>& Nueva);

} // namespace Cierres
