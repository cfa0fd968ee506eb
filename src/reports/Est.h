#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The statistics of one document type without their window: the lines of a range summed per
// article code and the labour lines per name, for one party or all, optionally only the articles
// of one supplier, and the buyers of each article.
namespace Est {

// The types the statistics read: "Ticket", "Fact", "Alb", "Compras", "Reps".
bool Tipo_Valido(const QString& Nombre_Form);

struct Linea_Articulo {
    QString CBarras;
    double Unidades = 0;
    QString Concepto;   // that of the first line met with the code
    double Total1 = 0, Total2 = 0;
};

struct Linea_Obra {
    double Horas = 0;
    QString Nombre;
    double Total = 0;
};

// The sums of one build, the entries in the order first met. The amounts are rounded to the
// article decimals of their currency (labour to the active one's) at each line.
class Estadistica {
public:
    Estadistica();
    // One document line as stored: the numbers are texts read with a decimal comma or point.
    // A code met for the first time with no units starts no entry.
    void Acumula_Linea(const QString& CBarras, const QString& Cantidad, const QString& Concepto,
                       const QString& TotalMon1, const QString& TotalMon2);
    // The same with its numbers read; the concept is asked for only when the code starts an entry.
    void Acumula_Valores(const QString& CBarras, double Unidades, const std::function<QString()>& Concepto, double Total1,
                         double Total2);
    // One labour line; a name met for the first time with no hours starts no entry.
    void Acumula_Mano_Obra(const QString& Horas, const QString& Nombre, const QString& Total);

    const std::vector<Linea_Articulo>& Articulos() const { return m_articulos; }
    const std::vector<Linea_Obra>& Obra() const { return m_obra; }
    // The yearly files that could not be read.
    QList<int> No_Leidos;

private:
    std::vector<Linea_Articulo> m_articulos;
    std::vector<Linea_Obra> m_obra;
    QHash<QString, int> m_indiceArticulos, m_indiceObra;
    std::optional<double> m_decimales1, m_decimales2, m_decimalesObra;
};

struct Filtros {
    QString Nombre_Form;   // the document type
    QString Tipo_Envio;    // "F": documents carried into an invoice left out; "": all
    QString Cliente;       // the party's whole name; "" for all
    QString Proveedor;     // part of the articles' supplier, any letter case; "" for all
    QDate Inicio, Fin;
};

// Reads the documents of each year of the range whose file exists. `db` on "Ventas.mdb".
Estadistica Construye_Estadistica(platform::Database& db, const Filtros& f);

// Whether a line of this code passes the supplier filter: always with no filter; otherwise only
// an article whose supplier holds the filter's text, any letter case.
bool Es_Del_Proveedor(platform::Database& db, const QString& CBarras, const QString& Proveedor);

// The display orders: positions of the entries, greatest key first, equal keys the one met later
// first; concepts and names by character codes.
std::vector<int> Ordena_Por_Cantidad(const std::vector<Linea_Articulo>& a);
std::vector<int> Ordena_Por_Concepto(const std::vector<Linea_Articulo>& a);
std::vector<int> Ordena_Obra_Por_Horas(const std::vector<Linea_Obra>& o);
std::vector<int> Ordena_Obra_Por_Nombre(const std::vector<Linea_Obra>& o);

// The totals labels: units, articles plus labour, articles (empty without units), hours and
// labour (empty without hours).
struct Totales {
    QString Unidades, Total, Media, Horas, Mano_Obra;
};
Totales Muestra_Totales(const Estadistica& e);

// An entry's amount in the active currency.
double Importe(const Linea_Articulo& a);
// Units or hours as the grid shows them, with a decimal comma ("12,5").
QString Texto_Unidades(double valor);

// One row of an article's buyers: the line's quantity as stored, the party ("?" when none) and
// its tax number, and the address row when the document has a street.
struct Comprador {
    QString Cantidad, Cliente, DNI;
    bool Con_Direccion = false;
    QString Calle, Poblacion;
};

// For each concept, the buyers of every line of that concept whose document lies in the range,
// year by year, lines in their order. `db` on "Ventas.mdb".
std::vector<std::vector<Comprador>> Desglosa_Compradores(platform::Database& db, const QString& Nombre_Form,
                                                         const QStringList& Conceptos, const QDate& Inicio,
                                                         const QDate& Fin, QList<int>& No_Leidos);

// The party names offered (suppliers for "Compras", customers otherwise) and the suppliers.
QStringList Carga_Terceros(platform::Database& db, const QString& Nombre_Form);
QStringList Carga_Proveedores(platform::Database& db);

} // namespace Est
