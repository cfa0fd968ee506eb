#pragma once
#include <QString>
#include <optional>
#include <utility>

// Currency settings ("money.jpg" in the data folder) and the money formats.
//
// The file has ten lines: the names of currencies 1 and 2, the active currency, the exchange
// factor, the decimals of line and article amounts of currencies 1 and 2, the decimals of
// document totals of currencies 1 and 2, and the symbols of currencies 1 and 2. Its readers take
// it item by item (platform/itemfile.h); a name holding a comma is written in quotes.
namespace Monedas {

// The settings file name, as resolved through Basico::Ruta_Fichero.
QString Fichero();

// Loads the names, active currency, exchange factor and symbols into the module globals
// (foundation/globales.h), converting an old file first. False when the file is missing or
// holds fewer than eight values: the globals read before the fault keep their new values, the
// others keep what they held. Missing symbols (empty lines 9 and 10) are empty.
bool Establece_Valores();

// The amount as machine text with the decimals of document totals (Final) or of line and
// article amounts (Articulo) of a currency: a Tipo_Moneda worth 1 selects currency 1, any other
// value currency 2. Rounded half away from zero, '.' as the decimal separator, no grouping, a
// leading '-' for a negative amount. The file is read once (an old one converted first) and
// again only when it changes (its size, times or identity) or the data folder does. "" when
// the file is missing or short; never "" otherwise.
QString Formato_Moneda_Final(const QString& Tipo_Moneda, double Cantidad);
QString Formato_Moneda_Articulo(const QString& Tipo_Moneda, double Cantidad);
// A unit price as stored: the article decimals of the currency and up to four more, the zeros
// beyond the article's dropped ("9.9462", "9.95"), so that a price worked back from a line
// amount keeps what that amount needs (two article decimals when the file gives none).
QString Formato_Precio_Guardado(const QString& Tipo_Moneda, double Precio);
// The decimals those formats use for a currency, as the file gives them (see Formato_Decimales);
// nullopt when the file is missing or short.
std::optional<double> Decimales_Final(const QString& Tipo_Moneda);
std::optional<double> Decimales_Articulo(const QString& Tipo_Moneda);
// How many times the formats have read the file since the program started (for tests).
int Lecturas_Formatos();

// Rewrites a file of the older layout (eight values on eight lines) in the ten-line layout (one
// currency: its first name, its decimals of line 5 and line 7, empty symbols); any other file,
// a ten-line one with empty symbols among them, is left alone.
void Actualiza();

// The amount formatted with the decimals a settings line gives: 0 gives no decimal point, a
// positive value that many decimals (rounded to a whole number), a negative one or one that
// rounds to 0 a bare final point ("12."). Halves away from zero; no "-" when the result is zero.
QString Formato_Decimales(double Cantidad, double Decimales);
// The same rounding as a number: the amount as Formato_Decimales writes it (6.885 with 2 gives
// 6.89, -6.885 gives -6.89).
double Redondea_Decimales(double Cantidad, double Decimales);

// An amount held in one currency as the pair of columns a document stores (currency 1,
// currency 2) through the exchange factor `Basico::Cambio_Monedas`: `Primera` says the amount
// is in currency 1; the other column is 0 when a factor of 0 would divide. Each column is
// rounded to the total decimals of its currency.
std::pair<double, double> Importes_Dos_Monedas(double Importe, bool Primera);

// What the settings window shows and saves: the boxes' texts.
struct Ajustes {
    QString Nombre;
    QString Simbolo;
    QString Decimales_Articulos;
    QString Decimales_Totales;
};

// The window's load step: by whole lines, line 1 (without the quotes it may be written in),
// lines 5 and 7 as numbers, line 9 (empty where the file has no such line).
Ajustes Lee_Ajustes();

// A value the file cannot keep: which box, and the message to show.
enum class Campo { Nombre, Simbolo, Decimales_Articulos, Decimales_Totales };
struct Fallo {
    Campo campo;
    QString mensaje;
};
std::optional<Fallo> Comprueba_Ajustes(const Ajustes& ajustes);

// The save step: writes the ten lines as one currency (both names, both symbols and each pair of
// decimals equal, currency 2 active, factor 1). False when the file cannot be written.
bool Graba_Ajustes(const Ajustes& ajustes);

} // namespace Monedas
