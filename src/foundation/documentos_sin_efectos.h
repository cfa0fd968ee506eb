#pragma once
#include <QString>
#include <QStringList>

// What a restore from a copy leaves disagreeing: a save writes a document into its year's file
// and its effects (stock, balances, points, the record of what each day sold, counters) into
// "Ventas.mdb" at once, so a copy of one of them put back alone leaves the documents saved after
// it on one side only. They are named so that the user can review them; nothing is replayed.
namespace Principal {

// The documents a restore of `Nombre_Base` ("Ventas.mdb" or a year's file "2026.mdb") from its
// copy `Copia` (names in the data folder) leaves without their effects, or whose effects it
// leaves without them, one line each, consecutive numbers on one line:
// - "Ventas.mdb": the documents the yearly files hold that the copy does not know, namely sales
//   and payments on account missing from the copy's record of each day, and documents of this
//   year numbered above the copy's counter of their type and series;
// - a year's file: the sales and payments on account "Ventas.mdb" recorded for that year that the
//   copy does not hold, and (this year's file) the numbers "Ventas.mdb"'s counters gave above the
//   copy's highest of each type and series.
// A file that cannot be read is named as not reviewed. Empty for any other database.
QStringList Documentos_Sin_Efectos(const QString& Nombre_Base, const QString& Copia);

// The paragraph the restore question and the start's notice add for them ("" when none).
QString Texto_Sin_Efectos(const QString& Nombre_Base, const QStringList& Documentos);

} // namespace Principal
