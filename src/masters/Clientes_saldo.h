#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The debtors list of "Ventas.mdb" (a customer's balance detail over the yearly files:
// sales/Saldo_Cliente.h).
namespace Clientes {

// Filters of the debtors list: name, town and province match any part, code is exact; blank
// ones are ignored.
struct Filtro_Deudores {
    QString nombre;
    QString codigo;
    QString poblacion;
    QString provincia;
};
struct Deudor {
    QString codigo;
    QString nombre;
    double saldo = 0;        // the balance with its sign turned, to the whole cent at or above it
};
// The customers whose balance is not zero.
std::vector<Deudor> Localiza_Deudores(const Filtro_Deudores& filtro);
// The amount as the list shows it: as every window shows the balance, the active currency's
// total format ("-11.54", "25.50").
QString Texto_Deudor(double saldo);

// Distinct non-null values of Nombre, Población or Provincia, in order (other columns: none).
QStringList Valores_Clientes(const QString& columna);

} // namespace Clientes
