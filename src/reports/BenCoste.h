#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The profit by cost without its window: every ticket (not passed on into an invoice) and every
// invoice of a range, as the day reader gives them (Ventas_Dia), its sale amount (stored total
// or base) against the cost of its lines at the articles' current purchase prices (each line's
// price rounded to the prices' decimals, with the line's tax, the header's rate when the line
// has none, when the formula says so or the article falls under the second-hand goods scheme
// the shop works under, times its quantity), by one of four formulas.
namespace BenCoste {

// The formulas in list order: 0 and 2 take the documents' totals, the others their bases; 0 and 3
// cost the lines with their tax. No formula (-1) computes as 1.
QStringList Formulas();

struct Filtros {
    QDate Inicio, Fin;
    int Formula = 0;
};

// A document row: number ("-T"/"-F" with the ticket flag), date, customer, sale, cost, profit,
// profit over cost in percent (empty when the cost is 0). Cost, profit and percent are empty
// when the cost could not be worked out.
struct Fila {
    QString Numero, Fecha, Cliente, Venta, Coste, Beneficio, Porc;
};

struct Resultado {
    std::vector<Fila> filas;
    QString Base, Coste, Beneficio, Margen;
    int Sin_Coste = 0;   // documents left out of the totals: their cost could not be read
    QList<int> No_Leidos;
};

// `db` on "Ventas.mdb".
Resultado Calcula_Beneficios_Coste(platform::Database& db, const Filtros& f);

// The formula kept in "frmBenCoste.ini": 0 without the file or without a number in it, nullopt
// for a number that is no position of the list (the list then stays as it is).
std::optional<int> Lee_Formula();
// False, the user told why, when the file could not be written.
bool Graba_Formula(int Formula);

} // namespace BenCoste
