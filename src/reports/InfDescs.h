#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

// The final discounts report without its window: the documents of one type dated in a range,
// optionally of one kind of absolute discount, with the total before the discount, the
// discount and the amount to pay.
namespace InfDescs {

// "Ticket", "Factura", "Albarán", "Presupuesto", in the list's order.
const QStringList& Tipos_Documento();
// The type code of a list text ("Factura" gives "Fact"); "" for a text outside the list.
QString Codigo_Tipo(const QString& Texto);

// The discount kinds: an empty entry, then the names of table TDescAbs in order. Only the
// empty entry when the table cannot be read. `db` is on "Ventas.mdb".
QStringList Carga_Tipos_Descuento(platform::Database& db);

// One listed document: the grid's columns 2 to 6 as shown.
struct Fila {
    QString Numero, Fecha, Total, Descuento, A_Pagar;
};

struct Resultado {
    std::vector<Fila> filas;     // year by year, each as its file gives them
    QString Total, Descuento, A_Pagar;   // the three sums as shown
    QList<int> No_Leidos;        // yearly files that could not be read
};

// The documents of type `Tipo` (a list text) dated from `Inicio` to `Fin`, of the discount kind
// `Descuento` when it is not empty. Amounts from TotalMon1 and ImpTDescAbs (a Null discount
// counts 0), formatted with the active currency's total decimals; the sums add what is shown.
// `db` is on "Ventas.mdb"; each yearly file is attached in turn.
Resultado Calcula_Descuentos(platform::Database& db, const QString& Tipo, const QString& Descuento,
                             const QDate& Inicio, const QDate& Fin);

} // namespace InfDescs
