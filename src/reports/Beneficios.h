#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

// The profit by purchases without its window: the sales (invoices, and tickets not passed on into
// an invoice when the ticket flag is on) and the purchase invoices of one series in a range, each
// with its total or its base, and the difference of the two totals.
namespace Beneficios {

struct Filtros {
    QDate Inicio, Fin;
    QString Serie;        // always applied, also when empty
    bool Bases = false;   // Importe instead of the total in the active currency
};

// A document as the grids show it: number (sales marked "F"/"T" with the ticket flag), date,
// party and amount.
struct Fila {
    QString Numero, Fecha, Parte, Importe;
};

struct Resultado {
    std::vector<Fila> Ventas, Compras;
    // The sales total is the sum of the shown amounts; the purchases total is the stored amounts'
    // sum, rounded once. Both start at zero on every computation.
    QString Total_Ventas, Total_Compras, Beneficio;
    QString Etiqueta;   // "Beneficio(<sales> - <purchases>):"
    QList<int> No_Leidos;
};

// The sales as the day reader gives them (Ventas_Dia: each once, a ticket passed on into an
// invoice through the invoice), each year's invoices before its tickets; the purchases of
// GralCompras. `db` on "Ventas.mdb".
Resultado Calcula_Beneficios(platform::Database& db, const Filtros& f);

} // namespace Beneficios
