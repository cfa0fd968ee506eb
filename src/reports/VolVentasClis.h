#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

// The sales volume by customer without its window: for each customer of the customer file, the
// tickets not passed on into an invoice and the invoices of the range, as bases or as totals in
// the active currency, optionally of one payment method.
namespace VolVentasClis {

// The payment-method list: an empty entry (all methods), then every named FPago row in table
// order. `db` on "Ventas.mdb".
QStringList Rellena_Formas_Pago(platform::Database& db);

struct Filtros {
    QDate Inicio, Fin;
    QString Forma_Pago;        // "" for all
    bool Por_Codigo = false;   // order by code instead of name
    bool Base = false;         // sum Importe instead of the total with taxes
};

struct Fila {
    QString Codigo, Nombre, Importe;
};

struct Resultado {
    std::vector<Fila> filas;   // the customers whose sum is not 0
    QString Total;             // the sum of the listed amounts
    QList<int> No_Leidos;
};

// The tickets and invoices of the range as the day reader gives them (Ventas_Dia: each sale once,
// a ticket passed on into an invoice through the invoice), with their stored totals or bases;
// customers sharing a name are one row, their documents counted once. `db` on "Ventas.mdb".
Resultado Calcula_Volumen(platform::Database& db, const Filtros& f);

} // namespace VolVentasClis
