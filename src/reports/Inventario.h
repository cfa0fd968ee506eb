#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The stock inventory without its window: the articles of "Ventas.mdb" with their stock, valued
// at purchase price and sale price, without and with tax, in the active currency.
namespace Inventario {

// The orders the openers give, in the active currency (index 0 codes, 1 concepts, 2 stock,
// 3 price, 4 total value).
QStringList Ordenes();
QString Orden(int indice);

struct Filtros {
    QString Concepto, Codigo, Marca, Familia, Proveedor;   // "" applies none; the code matches whole
    QString Orden = QStringLiteral("CBarras");              // one of the orders above
    bool Todos = false;   // also the articles whose stock is not above 0
};

// Columns 1 to 12 of the grid: code, concept, stock, VAT %, purchase price and its total, with
// VAT and its total, sale price and its total, with VAT and its total. A total is blank when the
// stock is not above 0.
struct Resultado {
    std::vector<QStringList> filas;
    QString Unidades, Total, Total_Iva, Total_PVP, Total_PVP_Iva;
    bool Leido = true;   // false when the articles could not be read
};

// `db` on "Ventas.mdb". An order that is not one of Ordenes() lists by code.
Resultado Calcula_Inventario(platform::Database& db, const Filtros& f);

// The pick lists of the filters: brands, families, suppliers (in name order, empty names left out
// except suppliers').
QStringList Marcas(platform::Database& db);
QStringList Familias(platform::Database& db);
QStringList Proveedores(platform::Database& db);

} // namespace Inventario
