#pragma once
#include "documents/Universal.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The purchase-order proposal: articles under their minimum or maximum stock (or all) of every
// supplier or one, with the quantity that brings each to its maximum, and the order made from it.
namespace Peds {

inline const QString kFicheroMinimos = QStringLiteral("Minimos.ini");
inline const QString kFicheroTipo = QStringLiteral("Tipo_Peds.ini");
inline const QString kMsgSinProveedor = QStringLiteral("Es necesario seleccionar un proveedor determinado");
inline const QString kMsgSinArticulos =
    QStringLiteral("No existen artículos bajo mínimos del proveedor seleccionado. No se puede generar el pedido.");
inline const QString kMsgOtroProveedor = QStringLiteral(
    "La propuesta se calculó para otro proveedor. Pulse el botón de calcular antes de generar el pedido.");
inline const QString kMsgGenerado =
    QStringLiteral("El pedido fue generado con éxito. Puede además retocar dicho pedido si así lo necesita.");
inline const QString kMsgSinCantidad = QStringLiteral("No se han pedido estos artículos, sin cantidad a pedir: %1.");
inline const QString kMsgCantidadNoValida = QStringLiteral(
    "No se ha generado el pedido: la cantidad a pedir ha de ser mayor que 0 y de 999.999,99 como mucho (%1).");
inline const QString kMsgNoGenerado = QStringLiteral("No se ha podido generar el pedido. No se ha guardado nada.");
inline const QString kMsgNadaQuePedir = QStringLiteral(
    "No se ha generado el pedido: ningún artículo tiene cantidad a pedir (%1). No se ha guardado nada.");

enum class Color { Normal, Rojo, Naranja };

struct Linea_Propuesta {
    QString Codigo, Concepto, Proveedor, Existencias;
    QString Pedir;               // the quantity with a decimal comma, or "?"
    Color color = Color::Normal;
};

// Whether the supplier box names every supplier ("Todos" exactly, or nothing).
bool Todos(const QString& Proveedor);
// Kind 0: under minimum, 1: under maximum, 2: all; for every supplier or the one named (bound).
std::optional<std::vector<Linea_Propuesta>> Calcula_Propuesta(platform::Database& ventas, int Tipo, const QString& Proveedor);
std::optional<std::vector<Linea_Propuesta>> Calcula_Propuesta(int Tipo, const QString& Proveedor);

// "Minimos.ini": show the window at start (a missing file: yes). "Tipo_Peds.ini": the last kind.
bool Muestra_Al_Inicio();
bool Graba_Muestra_Al_Inicio(bool Mostrar);
int Lee_Tipo_Pedido();
bool Graba_Tipo_Pedido(int Tipo);

// A proposal line as the order takes it.
struct Linea_Pedido {
    QString Codigo, Concepto, Cantidad;
};
struct Resultado_Pedido {
    bool ok = false;
    QString error;               // the refusal or failure to tell
    Universal::Apertura Abre;    // the saved order to show
    QStringList Sin_Cantidad;    // "?" lines left out, by code
};
// The refusals, before anything is touched: no supplier or "Todos", another supplier than the
// list's, no line. nullopt when the order may be made.
std::optional<QString> Comprueba_Pedido(const QString& Proveedor, const QString& Proveedor_Lista,
                                        const std::vector<Linea_Pedido>& lineas);
// Saves the order of today for the supplier: each line with its quantity (a point or a comma,
// above 0 and within a line's units, else nothing is saved),
// the article's purchase price and tax rate; "?" lines are left out, and with nothing left no
// order is saved (kMsgNadaQuePedir naming them). Right 2.
Resultado_Pedido Genera_Pedido(const QString& Proveedor, const std::vector<Linea_Pedido>& lineas);

} // namespace Peds
