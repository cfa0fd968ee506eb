#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The touch customer finder without its window: its filter lists and its search.
namespace LocCliTactil {

// The filters; an empty one does not filter.
struct Filtros {
    QString Nombre;      // contains
    QString Poblacion;   // contains
    QString Provincia;   // contains
    QString Telefono;    // equals Tfno1, Tfno2, Movil or Fax
    QString Cif;         // equals DNI
    QString Codigo;      // equals Codigo
};

// The entries of the order list, in order ("Código" appended again when codes are used).
QStringList Entradas_Orden(bool Usa_Codigos);
// The column an order entry sorts by; an entry not in the list sorts by name.
QString Campo_Orden(const QString& Entrada);

// One customer: Codigo, Nombre, Calle, Población, Tfno1, Provincia, DNI.
using Fila = std::array<QString, 7>;
// The search, values bound, in the order of `Orden`. Nothing when the file cannot be read.
std::vector<Fila> Localizar(const Filtros& f, const QString& Orden);

struct Listas {
    QStringList Nombres, Codigos, Poblaciones, Provincias;
};
Listas Carga_Listas();

// Whether the logged-in seller may create customers (the customers right).
bool Puede_Crear_Clientes();

} // namespace LocCliTactil
