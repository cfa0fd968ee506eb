#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "masters/Fidelizacion.h"

namespace Arts {
class Pendientes;
}
namespace platform {
class Database;
}

// Loyalty points of a sale, by the settings of "Conf_Fidelizacion.ini" (masters/Fidelizacion.h).
namespace Fidelizacion {

// The points a purchase of `total` gives: the percentage of the total.
double Puntos_Compra(double total);
// Whether a stored ticket saved again is the same purchase for its points: the same customer
// code and the same total to the cent. Points are given once per purchase: such a save keeps the
// points the ticket was given, whatever the rate or the loyalty setting say now.
bool Misma_Compra(const QString& Codigo_Guardado, double Total_Guardado, const QString& Codigo, double Total);
// The points a ticket of `total` gives now: Puntos_Compra in the currency's total format, 0 unless
// loyalty is on.
double Puntos_Ticket(double total);
// Adds `puntos` to (or takes them from) the customer of code `codigo` inside the caller's unit of
// work; the points never go below zero. The change record goes into `despues`. Nothing for an
// empty code or no points; false when the database failed.
// `movidos`, when given, takes what the card moved (less than `puntos` where the floor stopped it).
bool Suma_Puntos(platform::Database& db, const QString& codigo, double puntos, Arts::Pendientes& despues,
                 double* movidos = nullptr);
// A ticket's save moves its points: what its stored version holds (`Antes` on `Codigo_Antes`, when
// `Existe`) is taken back and `Puntos` given to `Codigo` (the same card: only the difference). A card
// never goes below zero, so the ticket holds what it moved on `Codigo`'s card, the floor included:
// what its header stores and its deletion gives back. nullopt when the database failed.
std::optional<double> Mueve_Puntos(platform::Database& db, bool Existe, const QString& Codigo_Antes, double Antes,
                                   const QString& Codigo, double Puntos, Arts::Pendientes& despues);
// The header column a ticket keeps the points it gave in ("Puntos"), added to the header table
// `tabla` of the attached file `esquema` when an older file lacks it. False when it failed.
bool Asegura_Columna_Puntos(platform::Database& db, const QString& esquema, const QString& tabla);
inline const QString kColumnaPuntos = QStringLiteral("Puntos");
// The points a stored ticket gave: as stored; one stored before they were kept, at today's
// settings.
double Puntos_Guardados(const std::optional<double>& guardados, double total);

// The points stored for the first customer of that name; 0 when none has it or they are empty.
// The connection form needs "Ventas.mdb" (main or attached).
double Puntos_Acumulados_del_Cliente(const QString& cliente);
double Puntos_Acumulados_del_Cliente(platform::Database& db, const QString& cliente);
// The loyalty lines a ticket prints after its total: a rule of dashes, an empty line, the points
// of this purchase and the customer's points, both in the totals format of the active currency.
// None unless the document is a ticket ("Ticket"), loyalty is on, its points print and the
// customer is not "VENTAS CONTADO".
QStringList Calculo_Impresion_de_Fidelizacion(const QString& Nombre_Form, const QString& cliente, double total);

} // namespace Fidelizacion
