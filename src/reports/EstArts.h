#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

// The sold-article statistics without their window: the lines of the tickets and delivery notes
// not carried into another document and of every invoice of a range, summed per article and
// concept, valued by a price type, and the labour sold per concept.
namespace EstArts {

// The price types in list order (the same four formulas as the profit by cost): 0 and 2 take the
// sales with tax, 1 and 3 without; 0 and 3 cost with the article's tax. -1 (none chosen) keeps each
// document's amounts as stored and costs without tax.
QStringList Formulas();
// The titles of the sale and cost columns for a price type.
QString Titulo_Venta(int Formula);
QString Titulo_Coste(int Formula);

struct Filtros {
    QDate Inicio, Fin;
    QString Cliente, Vendedor;                       // whole names; "" applies none
    QString Concepto, Marca, Familia, Proveedor;     // contained, any letter case; "" applies none
    int Formula = -1;
};

struct Articulo_Vendido {
    QString Codigo;
    double Cantidad = 0;
    QString Concepto, Marca, Familia, Proveedor;
    double Importe1 = 0, Importe2 = 0;   // sales in currency 1 and 2
    double Coste = 0;                    // in the active currency
};

struct Obra_Vendida {
    double Horas = 0;
    QString Concepto;
    double Importe = 0;
};

struct Resultado {
    std::vector<Articulo_Vendido> Articulos;   // in the order each was first sold
    std::vector<Obra_Vendida> Obras;
    QList<int> No_Leidos;
};

// `db` on "Ventas.mdb".
Resultado Calcula_Estadistica(platform::Database& db, const Filtros& f);

// The display orders: the positions of the list's entries, by quantity (or hours) largest first,
// or by concept in character-code order; equal keys in reverse order of their first sale.
std::vector<int> Ordena_Articulos_Cantidad(const std::vector<Articulo_Vendido>& a);
std::vector<int> Ordena_Articulos_Concepto(const std::vector<Articulo_Vendido>& a);
std::vector<int> Ordena_Mano_Obra_Horas(const std::vector<Obra_Vendida>& o);
std::vector<int> Ordena_Mano_Obra_Concepto(const std::vector<Obra_Vendida>& o);

// An entry's sale in the active currency.
double Venta(const Articulo_Vendido& a);
// A quantity or hours as the grid and the labels show them ("3", "1.5").
QString Texto_Cantidad(double valor);

// The totals labels: units, sales plus labour, sales, costs and profit (these three empty when the
// units add up to 0), hours and labour (empty without hours).
struct Totales {
    QString Unidades, Total, Media, TotCompra, TotDiferencia, Horas, Mano_Obra;
};
Totales Calcula_Totales(const Resultado& r);

} // namespace EstArts
