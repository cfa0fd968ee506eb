#pragma once
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// The margins of the document open in the desk editor, line by line, without its window.
namespace Margenes {

// A line as the editor's grid shows it: article code, concept, units as typed, line total
// (with taxes in a ticket), its rate ("" for the article's).
struct Linea {
    QString Codigo, Concepto, Unidades, Total, Tasa;
};

// How the document prices its lines: with their taxes (a desk document's "Precios con Iva
// incluido"), and the surcharge of its customer in them.
struct Precios {
    bool Iva_Incluido = false;
    bool Recargo = false;
};

// A row of the list: the line's code, concept and units, its sale total, cost and margin, red
// when the margin is not above zero.
struct Fila {
    QString Codigo, Concepto, Unidades, Venta, Coste, Margen;
    bool Rojo = false;
};

struct Resultado {
    std::vector<Fila> filas;
    QString Total_Ventas, Total_Compras, Total_Beneficios;
    bool Beneficio_Rojo = true;   // the profit is not above zero
};

// `db` on "Ventas.mdb"; `Tipo` the document's type code ("Ticket" costs with the article's tax).
// Costs are the articles' purchase prices in the active currency. A desk document whose prices
// include the taxes sells its lines net of them (the line's rate and the customer's surcharge),
// as its cost is.
Resultado Calcula_Margenes(platform::Database& db, const std::vector<Linea>& lineas, const QString& Tipo, const Precios& p = {});

} // namespace Margenes
