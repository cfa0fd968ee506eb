#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace platform {
class Database;
}

// The sales by hour statistics without the window: the tickets of one seller (or of all) in a
// range, spread over the 24 one-hour bands, as averages per day with tickets.
namespace EstVentasHoras {

// "00:00-00:59" to "23:00-23:59".
const std::array<QString, 24>& Franjas();

// The sellers' names in order, Null names left out. `db` on "Ventas.mdb".
QStringList Carga_Vendedores(platform::Database& db);

// One listed band: its label and the two averages as shown.
struct Fila {
    QString Franja, Ventas, Importe;
};

struct Resultado {
    std::vector<Fila> filas;      // bands whose rounded average of tickets is not 0, in order
    QString Total_Ventas, Total_Importes;
    int Dias = 0;                 // dates with tickets, over every year read
    QList<int> No_Leidos;
};

// Tickets of `Vendedor` (all when empty) from `Inicio` to `Fin`, as the day reader gives them
// (Ventas_Dia), every one (also one passed on into an invoice, as the hour is the ticket's), with
// its stored base: a ticket is in the band whose first and last minute its Hora lies between,
// as text. Counts, amounts (Importe) and the dates
// with tickets are added over the years before dividing; the average of tickets is rounded to
// the nearest whole number, halves to the even one. Shown with the first currency's article
// decimals.
Resultado Calcula_Estadistica(platform::Database& db, const QString& Vendedor, const QDate& Inicio, const QDate& Fin);

} // namespace EstVentasHoras
