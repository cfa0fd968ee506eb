#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The totals of a commercial document with Spanish taxes: VAT per rate, equivalence surcharge,
// withholding and an absolute discount, computed from the lines as the editor's grid shows them.
// Pure: no database, no settings file, no window. Every base, tax, total and amount is rounded to
// the total decimals of the active currency, halves away from zero on the decimal value
// (Monedas::Redondea_Decimales).
namespace Universal {

// A labour line of a document: description, hours, price per hour, discount in percent and the
// line total, in the active currency.
struct Linea_Obra {
    QString Nombre;
    double Horas = 0;
    double Precio = 0;
    double Dto = 0;
    double Total = 0;
    bool operator==(const Linea_Obra&) const = default;
};

// One line of the grid.
struct Linea_Totales {
    double Unidades = 0;
    double Precio = 0;       // unit price as shown (net, or VAT-included when the document says so)
    double Descuento = 0;    // line discount in percent
    double Importe = 0;      // line amount as the grid shows it (article decimals)
    double Tasa = 0;         // VAT rate in percent
    bool Con_Unidades = true; // false for a line without units (a text line)
};

struct Datos_Totales {
    std::vector<Linea_Totales> Lineas;
    std::vector<double> Obra;      // totals of the labour lines, always net
    bool Ticket = false;           // a ticket: its prices include the taxes
    bool Iva_Incluido = false;     // the VAT-included box shown and ticked
    bool Recargo_Cliente = false;  // the party carries the equivalence surcharge
    double Iva_Fijado = -1;        // rates fixed by hand for the document, -1 when none;
    double REq_Fijado = -1;        // they count only while the lines carry at most one rate
    double Tasa_Documento = 21;    // the VAT rate box's rate: labour's rate when no line has one
    double Tasa_Defecto = 21;      // the default VAT rate of the side: labour's rate with several
    double Retencion = 0;          // withholding in percent
    std::optional<double> Descuento_Total; // percent put on every line with units
    double Descuento_Abs = 0;      // amount off the tax-included total (0 while its panel is hidden)
    double Decimales_Totales = 2;  // as Monedas::Decimales_Final of the active currency
    double Decimales_Articulo = 2; // as Monedas::Decimales_Articulo of the active currency
    // Which amount boxes the totals row shows: the segments of each breakdown line.
    bool Muestra_Base = true;
    bool Muestra_Iva = true;
    bool Muestra_Recargo = true;
};

// One VAT rate of the document, after the absolute discount.
struct Tasa_Totales {
    double Tasa = 0;          // VAT rate charged (the fixed rate where it applies)
    double Tasa_Recargo = 0;  // surcharge rate charged, 0 when none
    double Base = 0;
    double Iva = 0;
    double Recargo = 0;
    double Importe = 0;       // Base + Iva + Recargo
};

struct Totales {
    double Unidades = 0;                // sum of the lines' units
    std::vector<Tasa_Totales> Tasas;    // each rate once, in the order it first appears
    double Base = 0;                    // sums of the rates
    double Iva = 0;
    double Recargo = 0;
    double Retencion = 0;               // on Base
    double Total = 0;                   // before the absolute discount, less its withholding
    double A_Pagar = 0;                 // payable: after the absolute discount
    // The rate boxes: the rate charged with one rate, the effective rate with several.
    // Porc_Iva unset: the box keeps its text; Porc_Rec unset: no surcharge, the box is empty.
    std::optional<double> Porc_Iva;
    std::optional<double> Porc_Rec;
    // The per-rate breakdown list (lstBase): one line per rate when there are two or more.
    QStringList Desglose;
    bool Muestra_Desglose = false;
    // The lines with the total discount applied (as given when there is none).
    std::vector<Linea_Totales> Lineas;
};

// The whole computation.
Totales Calcula_Totales(const Datos_Totales& datos);

// One breakdown line: segments of the base, the VAT and (when given) the surcharge, fields
// separated by "|" and read in pairs (rate, amount) by the document printers.
QString Linea_Desglose(const Tasa_Totales& tasa, double Decimales_Totales, bool Base, bool Iva,
                       bool Recargo);

} // namespace Universal
