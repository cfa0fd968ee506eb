#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

// The stock of articles in the shops (table Tiendas_Stock of "Ventas.mdb"; a missing row is a
// stock of 0). Codes reach the statements bound.
namespace Existencias {

// A shop's column: its name and code, in the order the table yields the shops.
struct Tienda_Columna {
    QString Nombre;
    qint32 Codigo = 0;
};

// The stock of an article in a shop: its first row, 0 when none or unreadable.
double Devuelve_Existencias(const QString& cbarras, qint32 codTienda);
double Devuelve_Existencias(platform::Database& db, const QString& cbarras, qint32 codTienda);

// Every shop with a code and the stock of each article of `codigos` in each, one row per code
// in the shops' order: one connection and one statement bound again for each article.
struct Tabla {
    std::vector<Tienda_Columna> Tiendas;
    std::vector<std::vector<double>> Filas;
};
Tabla Existencias_En_Tiendas(const QStringList& codigos);
Tabla Existencias_En_Tiendas(platform::Database& db, const QStringList& codigos);

// A shop's stock as its cell shows it: decimal comma, no fixed decimals ("2,5", "4").
QString Texto_Existencia(double valor);

} // namespace Existencias
