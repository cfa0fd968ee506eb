#pragma once
#include <QString>

namespace platform {
class Database;
}

// Taxes of the current series: the loaders of the module globals Nombres_Impuestos,
// Tasas_Impuestos and Retencion_Impuestos (foundation/globales.h). The forms that take a
// connection read through the caller's, which reaches "Ventas.mdb" as its main file or attached
// as "ventas"; the others open "Ventas.mdb" themselves.
namespace Basico {

// The defaults of a series' taxes, file "asat.ini" of the data folder, else the one shipped in
// the program folder: five items, name of tax 1, its rate, name of tax 2, its rate, withholding
// rate. A missing file or missing items give empty names and zero rates.
struct Impuestos_Defecto {
    QString Nombre1;
    double Tasa1 = 0;
    QString Nombre2;
    double Tasa2 = 0;
    double Retencion = 0;
};
Impuestos_Defecto Lee_Asat();

// The rates a new shop's rate list holds besides its default one (tax 1 of "asat.ini"):
// Spain's general, reduced, super-reduced and exempt rates, in the order the lists show them.
inline constexpr double kTasas_Tienda_Nueva[] = {21, 10, 4, 0};
// Fills a new rate list (table Tasas_Imp, on the caller's connection): the loaded rate of tax 1
// as the default for sales and purchases, then the other rates above. False when a row failed.
bool Siembra_Tasas(platform::Database& db);

// Loads the taxes of the default series (the first row of Series with Defecto = 1).
// A series without a tax row takes the defaults of "asat.ini", never the rates loaded before.
// Without a readable "Ventas.mdb" or table the globals keep their values.
void Carga_Impuestos();
void Carga_Impuestos(platform::Database& db);

// Loads the taxes of `Serie`: sales rates when `Signo` is 1, purchase rates otherwise (a null
// purchase rate is the sales rate). For a series with a tax row, the rate list's default sales
// pair (Tasas_Imp, PVentas = 1) then takes the place of both rates; names and withholding stay
// the series'. A series without a tax row takes the defaults of "asat.ini".
void Carga_Impuestos_Serie(const QString& Serie, int Signo);
void Carga_Impuestos_Serie(platform::Database& db, const QString& Serie, int Signo);

} // namespace Basico
