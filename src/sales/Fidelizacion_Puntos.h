#pragma once
#include <QString>
#include <QStringList>

#include "masters/Fidelizacion.h"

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
