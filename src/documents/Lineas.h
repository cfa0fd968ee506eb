#pragma once
#include "documents/Universal.h"
#include "masters/CArts.h"
#include "sales/Totales.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The lines of the document editor as data: the line amount and its inverse, the line written
// from the entry row, equal lines merged, component lines, the pole display texts, the lines
// read for the totals and the article picture. Nothing here needs the window.
namespace Universal {

// Units x price less the discount in percent.
double Importe_Linea(double Precio, double Uds, double Dto);
// The unit price that gives `Total`; 0 when units or the discount leave nothing to divide by.
double Precio_Desde_Total(double Total, double Uds, double Dto);

// The entry row as typed.
struct Entrada_Linea {
    QString Codigo, Concepto, Uds, Precio, Dto, Total, Serie, Tasa;
};
// The grid line of the entry row at row `fila`: a text line (no units) keeps the amount as
// typed and has no price; the rate only when the amount is not 0.
Linea Linea_Desde_Entrada(const Entrada_Linea& e, int fila, const QString& Moneda);

// Same code or concept given, and the same code, concept, price, discount, serial and rate.
bool Compara_Lineas(const Linea& a, const Linea& b);
// Folds every line into the first equal one before it (units summed, amount computed again)
// and numbers the lines from 1. Only when `Auna` (the general setting) is on; else nothing.
void Agrupa_Lineas(std::vector<Linea>& lineas, bool Auna, const QString& Moneda);

// The component lines of a composite article entered with `unidades`: kind 1 scales by the
// units, kind 2 (partitioned) also divides by the article's base units (0 leaves them empty).
std::vector<Linea> Lineas_Componentes(const std::vector<CArts::Componente>& componentes, double unidades, int Tipo,
                                      double Uds_Base);

// The two pole display lines of a line: the concept, then "units x unit amount = amount"
// (empty with no units).
struct Textos_Visor {
    QString Primera;
    QString Segunda;
};
Textos_Visor Visor_Linea(const Linea& l, const QString& Moneda);

// A grid line for the totals.
Linea_Totales Linea_Para_Totales(const Linea& l);

// What the window knows of the document for its totals.
struct Cabecera_Totales {
    bool Ticket = false;
    bool Iva_Incluido = false;
    bool Recargo_Cliente = false;
    double Iva_Fijado = -1;
    double REq_Fijado = -1;
    double Tasa_Documento = 21;
    double Tasa_Defecto = 21;
    double Retencion = 0;
    double Descuento_Abs = 0;
    QString Moneda = QStringLiteral("1");
};
Datos_Totales Datos_Documento(const std::vector<Linea>& lineas, const std::vector<Linea_Obra>& obra,
                              const Cabecera_Totales& c);
// The final discount a document takes of the amount typed: on a return (its lines and labour
// adding up below zero) it comes off what the document gives back, never adding to it.
double Descuento_Final(double Tecleado, const std::vector<Linea>& lineas, const std::vector<Linea_Obra>& obra);
// A final discount `Descuento` that leaves the payable `A_Pagar` is bounded by what the lines
// make before it, in either sign: a sale's never becomes a refund, a return's never makes the
// customer pay. The message refusing it, nullopt when it fits.
std::optional<QString> Descuento_Fuera_De_Lineas(double A_Pagar, double Descuento);

// The picture of an article from its Arts.Ruta: the file name after the last "/" or "\"
// inside "imagenes" of the program folder, when it exists and is a picture; "" otherwise.
QString Imagen_Articulo(const QString& Ruta);

// Devices of the point of sale the editor uses, installed by the program: the pole display
// (a line aligned left or right) and the scale (the weight as text, "" when none was read).
struct Dispositivos_Lineas {
    std::function<bool(const QString& texto, bool Alinea_Dcha)> Imprime_Visor;
    // A line straight to the display of a series that has one of its own.
    std::function<bool(const QString& Serie, const QString& texto)> Imprime_Visor_Serie;
    std::function<QString()> Lee_Balanza;
    // External (scale) bar codes: in use, is one, its concept and its amount.
    std::function<bool()> Activo_Otro_Codigo;
    std::function<bool(const QString&)> Es_Codigo_Externo;
    std::function<QString(const QString&)> Concepto_Externo;
    std::function<double(const QString&)> Importe_Externo;
    // The cash drawer of a series: the opening logged or not, and forced whatever the seller's
    // right to open it; false when it did not open.
    std::function<bool(const QString& Serie, bool boRegistra, bool boFuerza)> Abre_Cajon;
};
Dispositivos_Lineas& Dispositivos();

} // namespace Universal
