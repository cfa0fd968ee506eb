#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The profitability reports without their windows: per article (or brand, family, supplier) and
// per customer, supplier of the articles sold or seller. The rows are the computation's own, in
// memory: two computations at once never share them. `db` on "Ventas.mdb".
namespace Rentabilidad {

inline const QString kVarios = QStringLiteral("Varios");

// ---- Articles ----

enum class Modo {
    Coste = 1,    // the tickets' lines costed at the articles' purchase prices
    Compras = 2   // units bought and cost from the purchase invoices
};

// The groupings of the articles' list, as the window shows them.
QStringList Agrupaciones_Articulos(bool Repite_Conceptos);

struct Filtros_Articulos {
    QDate Inicio, Fin;
    Modo modo = Modo::Compras;
    QString Agrupar = QStringLiteral("Sin agrupar");
    double Umbral = 0;   // rows below it in units bought and sold go into "Varios" (when above 0)
};

struct Fila_Articulo {
    QString Producto;
    double UCompra = 0, UVenta = 0, Stock = 0, Coste = 0, Importe = 0;
    std::optional<double> CosteStock;   // empty when nothing was bought
    double BenefVenta = 0;
    std::optional<double> BenefReal;    // sales less the cost of what was sold
    std::optional<double> Porc;         // whole percent of the units bought that were sold
};

struct Resultado_Articulos {
    std::vector<Fila_Articulo> filas;   // "Varios" first, then in the order the keys appeared
    QList<int> No_Leidos;
};

// The article lookups of one computation, each code read once.
class Articulos_Leidos {
public:
    explicit Articulos_Leidos(platform::Database& db);
    ~Articulos_Leidos();
    QString Marca(const QString& codigo);
    QString Familia(const QString& codigo);
    QString Proveedor(const QString& codigo);
    double Precio_Compra(const QString& codigo);
    double Tasa(const QString& codigo);
    bool Es_REBU(const QString& codigo);
    // The place of a code among those met, 0, 1, 2... in the order first met: a computation keeps
    // its own figures of each article by it.
    int Indice(const QString& codigo);

private:
    struct Articulo;
    Articulo& lee(const QString& codigo);
    platform::Database& m_db;
    std::vector<Articulo> m_articulos;
    std::vector<std::uint32_t> m_huecos;   // open addressing: an article's place plus one, 0 when free
};

// The key of a line under a grouping; an empty key is "Varios".
QString Devuelve_Producto(Articulos_Leidos& arts, const QString& Agrupar, bool Repite_Conceptos,
                          const QString& CBarras, const QString& Concepto);

Resultado_Articulos Calcula_Rentabilidad_Articulos(platform::Database& db, const Filtros_Articulos& f);

// The orders of the articles' list and how each sorts the rows (stable; empty cells last).
QStringList Ordenes_Articulos();
void Ordena(std::vector<Fila_Articulo>& filas, const QString& Orden);

// ---- Customers, suppliers, sellers ----

struct Filtros_Grupos {
    QDate Inicio, Fin;
    QString Orientacion;   // "Clientes", "Proveedores" or "Dependientes"
    QString Agrupar = QStringLiteral("Sin agrupar");   // or "Población", "Provincia"
    bool Base = false;     // amounts without taxes
    double Umbral = 0;     // rows whose amount is below it go into "Varios" (when above 0)
    std::optional<QString> Cliente_Defecto;   // the default series' default customer
};

struct Fila_Grupo {
    QString Nombre, Cif, Poblacion, Provincia;
    double Importe = 0, Coste = 0, Beneficio = 0, Porc = 0;
};

struct Resultado_Grupos {
    std::vector<Fila_Grupo> filas;   // "Varios" first
    QList<int> No_Leidos;
};

// The groupings and orders of the parties' list.
QStringList Agrupaciones_Grupos(const QString& Orientacion);
QStringList Ordenes_Grupos();
void Ordena(std::vector<Fila_Grupo>& filas, const QString& Orden);

// One line's amount and cost as the report takes them: a ticket's amount holds its taxes, an
// invoice's or delivery note's and the cost do not. A rate of 0 leaves both.
struct Valores_Linea {
    double Importe = 0, Coste = 0;
};
Valores_Linea Convierte_Linea(const QString& Tipo, double Importe, double Coste, double Tasa, bool Base);

Resultado_Grupos Calcula_Rentabilidad_Grupos(platform::Database& db, const Filtros_Grupos& f);

// The default customer of a series, installed by the program (the till's settings); unset, or
// giving nullopt, no customer is the default one.
std::function<std::optional<QString>(const QString& Serie)>& Cliente_Defecto();
// The default customer of the default series, through the hook above.
std::optional<QString> Cliente_Defecto_Serie(platform::Database& db);

} // namespace Rentabilidad
