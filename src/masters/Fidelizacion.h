#pragma once
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// Loyalty settings: "Conf_Fidelizacion.ini", four lines (percentage, validity days, print the
// points, loyalty on). Each item is a whole line, so a percentage keeps its decimal comma.
namespace Fidelizacion {

struct Ajustes {
    QString descuento;
    QString caducidad;
    bool imprimir = false;
    bool activa = false;
};

Ajustes Lee_Fidelizacion();
bool Graba_Fidelizacion(const Ajustes& a);

// Whether loyalty is on (fourth item 1) and whether the points print (third item 1).
bool Fidelizacion_Activa();
bool Fidelizacion_Imprimir();
// The percentage as a number (decimal comma or point).
double Porcentaje();

// The points a purchase of `total` gives: the percentage of the total.
double Puntos_Compra(double total);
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
