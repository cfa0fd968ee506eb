#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// The price history of one article without its window: the amounts at which it was sold or
// bought in one document type, and each change of that amount, year by year.
namespace HistVentas {

// The document type read for an entry of the document list ("Ticket", "Factura", "Albarán") in
// sales or in purchases; "" for any other entry.
QString Tipo_Documento(const QString& Entrada, bool Compras);

// The years searched: those of the typed dates; a start that is not a date is the first year of
// the unbroken run of yearly files ending this year, an end that is not a date this year.
int Ano_Inicial(const QString& Inicio);
int Ano_Final(const QString& Fin);

struct Fila {
    QString Fecha;     // of the line's document, "dd/mm/yyyy"
    QString Numero;
    QString Cliente;   // the party of the document of that number and series
    QString PVP;       // the line's stored amount in the active currency
};

struct Resultado {
    std::vector<Fila> filas;
    QList<int> No_Leidos;
};

// For each year from `Desde` to `Hasta`: the last stored line of type `Tipo` whose concept is
// `Concepto`, then each earlier one whose amount text differs from the one listed before it (a
// line without an amount is listed only as the year's last). `db` on "Ventas.mdb".
Resultado Busca_Historial(platform::Database& db, const QString& Concepto, const QString& Tipo, int Desde, int Hasta);

} // namespace HistVentas
