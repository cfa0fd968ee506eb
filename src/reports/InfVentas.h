#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "sales/Documento_Enviado.h"
#include "sales/Ventas_Dia.h"

namespace platform {
class Database;
class Query;
}

// The sales by day and payment method report without its window: the sale documents of a range
// as Ventas_Dia reads them (tickets only on request), each sale once, its payable in the day's
// total and each payment, net of change, under its method.
namespace InfVentas {

// The payment methods: the named rows of FPago in name order, then "Vale" (vouchers) when no
// method has that name. `db` on "Ventas.mdb".
QStringList Carga_Formas_Pago(platform::Database& db);

// The sums of a day or of the range, one amount per method (index 0 is the first method).
struct Importes {
    double Total = 0;
    std::vector<double> Por_Forma;
};

// Adds a document (Ventas_Dia) to the day and to the range: its payable to the totals, each
// payment under the method of its exact name (money taken under a method the list lacks under
// the cash's: Ventas_Dia::Sin_Lugar_En_Efectivo; a part under no method, a held ticket's, is in the
// totals only).
void Suma_Documento(const Ventas_Dia::Documento& doc, const QStringList& Formas_Pago, Importes& Dia, Importes& Rango,
                    const Ventas_Dia::Lugar_Efectivo& Efectivo);

// The origins of the documents of a yearly file (Universal::Origenes_Enlace): the first
// document passed on into each, looked for in Pres, Alb, Fact, Ticket, ACompra, Compras, Ped.
class Origenes {
public:
    // Reads the links of the file attached as `alias`; false when a table could not be read.
    bool Lee(platform::Database& db, const QString& alias);
    // The origin of document NForm+Numero of series Serie of year Ano ("Alb12"), or "".
    QString Busca(const QString& NForm, qint64 Numero, const QString& Serie, int Ano) const;
    // The same with the series in a column of the row read (read only when some link exists).
    QString Busca(const QString& NForm, qint64 Numero, const platform::Query& q, int columnaSerie, int Ano) const;

private:
    Universal::Origenes_Enlace m_enlaces;
};

// The document a document was made from, searched in its year's file and then the year
// before's: type and number ("Alb12"), or "" when none. `db` on "Ventas.mdb".
QString Devuelve_Origen(platform::Database& db, const QString& NForm, qint64 Numero, const QString& Serie, int Ano_Actual);

struct Fila {
    QDate Fecha;
    QString Total;
    QStringList Importes;   // one per method, formatted
};

struct Resultado {
    std::vector<Fila> filas;        // the days whose total is above 0, in order
    QStringList Totales_Forma;      // one per method, formatted
    QString Total_General;          // the payables of the range, formatted
    QList<int> No_Leidos;
};

// The report over the dates from `Inicio` to `Fin`: each yearly file read once with the range
// in its query. `Formas_Pago` as Carga_Formas_Pago gives them.
Resultado Calcula_Informe(platform::Database& db, const QDate& Inicio, const QDate& Fin, bool Solo_Tickets,
                          const QStringList& Formas_Pago);

// "ConfInfVentas.ini" in the data folder: the tickets-only box, "1" or "0".
bool Lee_Solo_Tickets();
bool Graba_Solo_Tickets(bool Solo_Tickets);

} // namespace InfVentas
