#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Customer balances read from their sources: the balance detail over the yearly databases and
// the debtors list of "Ventas.mdb".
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

// Filters of the debtors list: name, town and province match any part, code is exact; blank
// ones are ignored.
struct Filtro_Deudores {
    QString nombre;
    QString codigo;
    QString poblacion;
    QString provincia;
};
struct Deudor {
    QString codigo;
    QString nombre;
    double saldo = 0;        // the balance with its sign turned, to the whole cent at or above it
};
// The customers whose balance is not zero.
std::vector<Deudor> Localiza_Deudores(const Filtro_Deudores& filtro);
// The amount as the list shows it: a plain number with a decimal comma.
QString Texto_Deudor(double saldo);

// Distinct non-null values of Nombre, Población or Provincia, in order (other columns: none).
QStringList Valores_Clientes(const QString& columna);

} // namespace Clientes
