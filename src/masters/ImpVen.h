#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class Database;
class SheetCells;
class SheetRows;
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

// Texts longer than these are refused: the code's column and the article card's description.
inline constexpr int Largo_Codigo = 30;
inline constexpr int Largo_Descripcion = 100;

struct Resultado {
    bool Ok = false;
    int Filas = 0;          // article rows imported: all of them when Ok; else those the commits made hold, the first ones
    QString Error;          // why nothing was written
    QStringList Rechazos;   // the cells that cannot be stored, "La celda C3 ...", in sheet order (the first 1,000)
    int Celdas_Rechazadas = 0;
};

// Rows read and checked ahead of the writes at most (some 12 MB with descriptions of 100
// characters): read with the file free, a commit that a waiting till ends holds the file for its
// writes alone; one that no till waits for reads the next ones inside it.
constexpr int kFilasAdelantadas = 32768;

// The two readings of the sheet: its cells checked, then its rows written.
enum class Fase { Comprobando, Escribiendo };
// `progreso(hecho, total, fase)` after each row of each reading.
using Avance = std::function<void(int hecho, int total, Fase fase)>;

// The run on the caller's connection to "Ventas.mdb", reading the sheet twice. Every cell is
// checked first, nothing written (a code of up to Largo_Codigo characters, a description of up
// to Largo_Descripcion, a cost that is a number from 0 to 999.999,99 giving prices in that
// range; no error values, no formula saved without its value, and no TRUE or FALSE, date or
// time for the cost): one that fails lists them and writes nothing. Then the rows are written
// in short commits (Database::bulkCommitDue: at once when a till waits), one a till waits for
// holding the file for its writes alone (its rows read and checked before), the tills taking the
// file between them; a failure part-way keeps the commits made (Filas) and says so. A stored
// article gets only the columns the row changes: a row the same as stored writes nothing. The
// taxes of new articles are the loaded series' (Basico::Tasas_Impuestos); a sale price written
// sets the ticket prices at the article's own taxes. In each reading the progress total is the one the sheet declares
// (SheetRows::rowsHint) or the rows so far; the checking ends at (rows read, rows read).
// Needs the articles right.
Resultado Incorpora_Articulos(platform::Database& db, platform::SheetRows& hoja, const Opciones& opciones,
                              const Avance& progreso = {});
Resultado Incorpora_Articulos(platform::Database& db, const platform::SheetCells& hoja, const Opciones& opciones,
                              const Avance& progreso = {});
// The same from the workbook at `ruta`, streamed: an unreadable workbook or cell writes nothing.
Resultado Incorpora_Articulos(const QString& ruta, const Opciones& opciones, const Avance& progreso = {});

} // namespace ImpVen
