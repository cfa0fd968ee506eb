#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// The register of second-hand purchases without its window: every line of every purchase
// invoice of a date range with its supplier's data, and the shop code kept in "CodTPol.ini".
namespace InfPol {

// The first line of "CodTPol.ini" in the data folder, "" without the file.
QString Lee_Codigo_Tienda();
// The code as the file's only line; false (the cause told) when it could not be written.
bool Graba_Codigo_Tienda(const QString& Codigo);

struct Fila {
    QString Numero, Proveedor, Nif, Domicilio, Localidad, Provincia, Familia, Concepto, Abonado, Fecha_Compra;
};

struct Resultado {
    std::vector<Fila> filas;   // year order, then the invoices and their lines as stored
    QList<int> No_Leidos;
};

// The lines of the purchase invoices dated from `Inicio` to `Fin`, each amount with its tax in
// the active currency's article decimals. `db` on "Ventas.mdb".
Resultado Crea_Informe(platform::Database& db, const QDate& Inicio, const QDate& Fin);

} // namespace InfPol
