#pragma once
#include <QString>
#include <vector>

// A customer's balance read from its sources: the pending documents (those not passed on to
// another, Universal::Lee_Enlace) and the payments on account of the yearly files.
namespace Clientes {

// One row of the balance detail: date "dd/mm/yyyy", what it is, the amount as shown, and
// whether it is a pending document (drawn in red).
struct Linea_Saldo {
    QString fecha;
    QString concepto;
    QString importe;
    bool documento = false;
};

struct Detalle_Saldo {
    std::vector<Linea_Saldo> lineas;
    double total = 0;        // payments positive, pending documents negative
    QString total_texto;     // the total formatted for the active currency
    bool completo = true;    // every existing source could be read
    bool grabado = false;    // the balance was written back
};

// Lists the customer's pending tickets, delivery notes and invoices (in the active currency's
// total column) and payments on account of the yearly databases from the first of the unbroken
// run up to the current year, and writes the total with its sign turned as the customer's
// balance; only when every file and table that exists was read whole.
Detalle_Saldo Calcula_Saldo(const QString& nombre);

} // namespace Clientes
