#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// The yearly list of operations with third parties without its window: the customers (or the
// suppliers) whose invoiced total of a year lies within an amount range.
namespace Dec347 {

// The declaration takes every party whose year total is above 3,005.06: from 3,005.07 on, as
// the minimum box offers it.
inline const QString kMinimo_Defecto = QStringLiteral("3005,07");

struct Filtros {
    double Minimo = 3005.07;   // 0 or less: no lower limit
    double Maximo = 0;      // 0 or less: no upper limit
    QDate Inicio, Fin;
    bool Compras = false;   // purchase invoices and suppliers instead of sales and customers
};

struct Fila {
    QString Codigo, Nombre, Total;
    int Ano = 0;
};

struct Resultado {
    std::vector<Fila> filas;   // party-name order, then year order
    QList<int> No_Leidos;
};

// A limit box's text: its leading number, 0 when it begins with none.
double Lee_Limite(const QString& texto);

// One row per party name and year whose total of that year's invoices in the range is not 0 and
// within the limits (both inclusive, to the cent); parties sharing a name are one row with the
// first one's code. Only the parties with invoices in the range are read. `db` on "Ventas.mdb".
Resultado Calcula_Lista(platform::Database& db, const Filtros& f);

} // namespace Dec347
