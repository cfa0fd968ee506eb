#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "documents/Universal.h"
#include "sales/Totales.h"

// Layout scripts: "ConfImp" + type + ".ame" in the data folder, written by hand, one drawing or
// printing command per line ("TEXTO "Total",2,3,Arial,10,1,0,0"), positions in centimetres.
// The parser and the amounts are here; the printing is documents/windows/impresion_guion.h.
namespace Guion {

// A script larger than this is not printed.
inline constexpr qint64 kTamanoMaximo = 1024 * 1024;
// Positions beyond this many centimetres skip their command; sizes outside these points are
// not applied.
inline constexpr double kPosicionMaxima = 1000;
inline constexpr double kTamanoFuenteMinimo = 1;
inline constexpr double kTamanoFuenteMaximo = 1000;

// The keyword of a trimmed line: the text before its first blank, upper-cased; "" without one.
QString Devuelve_Comando_Guion(const QString& Linea);
// The position (from 1) of the next comma outside double quotes, searched from `Desde` + 1 on;
// 0 when there is none.
int Busca_Separador_Guion(const QString& Linea, int Desde);
// The arguments of a trimmed line (a comma inside double quotes does not separate; two commas
// in a row do not make an empty argument).
QStringList Argumentos_Guion(const QString& Linea);

// Argument i (from 1) of a list; "" when missing.
QString Argumento(const QStringList& a, int i);
// Its leading number (0 when none).
double Numero(const QStringList& a, int i);
// Bold and italic: the number rounded, halves to even, not 0 (Marca) or as read (Marca_Leida).
bool Marca(const QStringList& a, int i);
bool Marca_Leida(const QStringList& a, int i);
// A colour number (red in the lowest byte): hexadecimal digits, or a decimal number.
qint64 Color_Hex(const QStringList& a, int i);
qint64 Color_Decimal(const QStringList& a, int i);
// Whether a position or size may be used.
bool Posicion_Valida(double cm);
bool Tamano_Valido(double puntos);

// The lines of a script of the data folder. nullopt with the message to show when its name has
// a folder part, it cannot be read, holds NUL bytes or is larger than kTamanoMaximo.
std::optional<QStringList> Lee_Guion(const QString& Archivo, QString* error);
// The paper-change value of "ConfImp" + type + ".np" (0 when missing).
int Cambio_Papel(const QString& Nombre_Form);

// What a script prints of a document.
struct Datos_Guion {
    Universal::Documento Doc;           // header, party, lines as the grid shows them, labour
    Universal::Totales Totales;         // Calcula_Totales of the document
    QString Nombre;                     // the party name the editor holds for Doc's party data
    bool Recargo = false;               // the party carries the equivalence surcharge
    bool Muestra_Recargo = true;        // the totals show a surcharge box
    int Numero_Impuestos = 3;           // configured tax rates
    QString Moneda = QStringLiteral("1");
};

// The tax rates looked at: the totals' rates, up to the configured number.
std::vector<Universal::Tasa_Totales> Tasas_Vistas(const Datos_Guion& d);
// The test of TEXTO_BASE and TEXTO_IVA (rate r) and TEXTO_REQ (surcharge rate r): a rate of the
// document (any when -1) with a base other than 0; the surcharge also needs the party's.
bool Prueba_Tasa(const Datos_Guion& d, double r, bool Es_Recargo);
// The amount text of a value: the currency's total decimals, then the printed separators.
QString Texto_Importe(const Datos_Guion& d, double v);
// The amounts: "" when nothing prints.
QString Importe_Base(const Datos_Guion& d, double r, int Modo);
QString Importe_Dto_Total(const Datos_Guion& d, double r);
QString Importe_Iva(const Datos_Guion& d, double r);
QString Importe_Recargo(const Datos_Guion& d, double r);
// The sum of units x price of the article lines at rate r (every line when -1), each product
// rounded to the article decimals.
double Bruto_Lineas(const Datos_Guion& d, double r);

// IMPRIME_CLIENTE: when the party name differs from the one the party data belong to, the
// data of the party of that name (and code) from "Ventas.mdb"; nothing when not found.
void Refresca_Parte(Datos_Guion& d);

} // namespace Guion
