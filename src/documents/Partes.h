#pragma once
#include "masters/Clientes_datos.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

// The party of a document as the editor's party block reads it from "Ventas.mdb": customers
// (Clientes) for sales, suppliers (Proveedores) for purchases, shops (Tiendas) for the names of
// a transfer. Names and codes are compared whole and reach the statements bound, so a name with
// an apostrophe is found like any other.
namespace Partes {

// The names offered in the party list, in name order: shops without this shop for transfers,
// suppliers for purchases, customers otherwise. Filling stops after about two seconds, keeping
// the names read so far.
QStringList Nombres(const QString& Nombre_Form);

// The party of that name found by the party block; of customers of one name, the one `codigo`
// names while it bears the name, else the first (Clientes::Codigo_Nombrado).
struct Encontrada {
    QString codigo;
    std::optional<int> nivelPrec;        // customers only
    std::optional<QString> datosBancarios;
    bool repetida = false;               // another row has the same name
};
std::optional<Encontrada> Busca(const QString& Nombre_Form, const QString& nombre, const QString& codigo = QString());

// The common defaults of a party: the payment method, the surcharge and the discount. A
// purchase party takes them from Proveedores, every other from Clientes (the one `codigo` names, as
// Busca).
struct Comunes {
    std::optional<QString> datosBancarios;
    bool recargo = false;
    std::optional<double> descuento;      // nullopt: Null (or no such column)
};
std::optional<Comunes> Lee_Comunes(const QString& Nombre_Form, const QString& nombre, const QString& codigo = QString());

// The name of the party with that code (suppliers for purchases, customers otherwise).
std::optional<QString> Nombre_Por_Codigo(const QString& Nombre_Form, const QString& codigo);
// The discount of the party of that name (suppliers for purchases; `codigo` as Busca); 0 when none.
double Descuento(const QString& Nombre_Form, const QString& nombre, const QString& codigo = QString());
// The usual payment method of the party with that code (suppliers for purchases); nullopt
// when there is no such party or it is Null.
std::optional<QString> Forma_Pago_Por_Codigo(const QString& Nombre_Form, const QString& codigo);

// The customer's prices include VAT (Iva_Incluido = 1).
bool Es_Iva_Incluido_Por_Codigo(const QString& codigo);
bool Es_Iva_Incluido_Por_Nombre(const QString& nombre);
// The invoice-to customer of a customer (Clientes::Facturar_A, by `codigo` among customers of one
// name): its name and code; the customer itself when there is none.
Clientes::Facturar FacturarA(const QString& cliente, const QString& codigo = QString());

// A customer's data as the party data dialog shows them (the invoice-to's code beside its name).
struct Datos {
    QString codigo, nombre, dni, facturarA, calle, poblacion, provincia, cpostal, tfno, codFacturarA;
};
// The first customer of that name (and code, when one is given).
std::optional<Datos> Lee_Cliente(const QString& nombre, const QString& codigo = QString());
std::optional<Datos> Lee_Cliente(platform::Database& db, const QString& nombre, const QString& codigo = QString());
// The first party of that name (and code) of the document type's side: suppliers (by
// "Proveedor", the tax number from "Cif") for purchases, customers otherwise.
std::optional<Datos> Lee_Parte(const QString& Nombre_Form, const QString& nombre, const QString& codigo = QString());
std::optional<Datos> Lee_Parte(platform::Database& db, const QString& Nombre_Form, const QString& nombre,
                               const QString& codigo = QString());

// Payment methods for the payment box, "Vale" and "Mixta" added for tickets; nullopt when the
// table cannot be read.
std::optional<QStringList> Formas_Pago(bool ticket);

// Whether the logged-in seller may create customers (right 6).
bool Permite_Alta_Clientes();

} // namespace Partes
