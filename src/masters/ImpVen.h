#pragma once
#include <QString>
#include <functional>

namespace platform {
class Database;
class SheetCells;
}

// Articles from the first sheet of a workbook: one row per article from row 1 (column A the
// code, B the description, C the cost without taxes) up to the first blank code. A code already
// in Arts updates that article; any other adds one under the next internal number.
namespace ImpVen {

// The defaults the import window takes. The three names are written as they stand (blank ones
// clear the column); the sale price is cost × (1 + Margen %) only with Mantiene_Precios; the
// stocks are written only when above 0.00001.
struct Opciones {
    QString Familia;
    QString Proveedor;
    QString Marca;
    double Margen = 0;
    bool Mantiene_Precios = true;
    double Existencias = 0;
    double Minimas = 0;
    double Maximas = 0;
};

// The article rows of a sheet: those before the first row whose code is blank once trimmed.
int Cuenta_Filas(const platform::SheetCells& hoja);

// The first cell of the article rows that holds an error value instead of a value, as a message;
// "" when every cell can be read.
QString Celda_Ilegible(const platform::SheetCells& hoja, int filas);

struct Resultado {
    bool Ok = false;
    int Filas = 0;      // article rows imported (all of them, or none)
    QString Error;      // why nothing was written
};

// The run, one unit of work on the caller's connection to "Ventas.mdb": every row or none. The
// taxes of new articles are the loaded series' (Basico::Tasas_Impuestos); a sale price written
// sets the ticket prices at the article's own taxes. `progreso(hecho, total)` after each row.
// Needs the articles right.
Resultado Incorpora_Articulos(platform::Database& db, const platform::SheetCells& hoja, const Opciones& opciones,
                              const std::function<void(int, int)>& progreso = {});
// The same from the workbook at `ruta`: an unreadable workbook or cell writes nothing.
Resultado Incorpora_Articulos(const QString& ruta, const Opciones& opciones, const std::function<void(int, int)>& progreso = {});

} // namespace ImpVen
