#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The VAT output and input report without its window: the sales issued (invoices, and tickets
// when the ticket flag is on) and the purchase invoices of one series and a date range, each with
// its base, VAT and equivalence surcharge; with several VAT rates in the rate list, also broken
// down by rate, with a "TOTALES" row after each year.
namespace InfImp {

// The columns of both grids: titles (sales, then purchases: only column 3 differs) and widths
// in twips (column 3 takes what the grid's width leaves: -1 here).
struct Columnas {
    int N = 0;                  // rates in the rate list
    QStringList Ventas, Compras;
    std::vector<int> Anchos;
    bool Por_Tasas() const { return N > 1; }
};
// From the rate list of "Ventas.mdb" (`db`) and the name of tax 1 of the loaded series taxes.
Columnas Columnas_Grids(platform::Database& db);
// The width of column 3 for a grid `Ancho` twips wide.
int Ancho_Columna_Parte(int Ancho);

struct Filtros {
    QString Serie;       // always applied, also when empty
    QString Cliente;     // applied when not empty
    QString Proveedor;   // applied when not empty
    QDate Inicio, Fin;
};

// A document as its header gives it to the breakdown.
struct Cabecera {
    QString Tipo;               // "Fact", "Ticket" or "Compras"
    qint64 Numero = 0;
    bool Iva_Incluido = false;
    bool Recargo = false;       // RecEq > 0 (never for a ticket)
    double Iva_Fijado = -1;
    double REq_Fijado = -1;
    double Tasa_Documento = 0;  // Iva
    double Descuento_Abs = 0;   // ImpTDescAbs, Null as 0
};

// The breakdown of one document by the positions of the rate list (index 0 is position 1):
// the per-rate figures of Universal::Calcula_Totales over its stored lines and labour lines,
// each rate in the position of its rate (a rate outside the list in the default rate's).
struct Desglose {
    std::vector<double> Base, Iva, Recargo;
    double Total_Base = 0, Total_Iva = 0, Total_Recargo = 0;
};
// The document of series `Serie` read from the yearly file attached to `db` as "ano".
Desglose Desglosa_Documento(platform::Database& db, const Cabecera& c, const QString& Serie);

struct Resultado {
    Columnas columnas;
    // Rows after the title row, each with one text per column: the documents, in per-rate mode
    // an empty row and a "TOTALES" row after each year's; always ending with an empty row.
    std::vector<QStringList> Ventas, Compras;
    // The totals labels (base, VAT, surcharge), shown only with one rate or none.
    std::array<QString, 3> Totales_Ventas, Totales_Compras;
    QList<int> No_Leidos;
};

// The report. `db` on "Ventas.mdb"; each yearly file of the range attached in turn. Leaves the
// series' purchase taxes loaded (the window loads the default series' back when it closes).
Resultado Calcula_Informe(platform::Database& db, const Filtros& f);

} // namespace InfImp
