#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "importer/Rorozuz.h"

namespace platform {
class Database;
class SheetCells;
class SheetRows;
struct SheetRowCells;
}

// The run of an import: the sheet's rows into one table, found by their key fields, numbered,
// with the fixed values. Every cell is checked before anything is written; then the rows are
// written in short commits (Database::bulkCommitDue: at once when a till waits), each followed by
// the tills that waited meanwhile (Database::letWaitersIn). A row the database refuses is undone alone and listed.
namespace Rorozuz {

// Sets each field's column from the matches (field number, column text "Col.N"); the others -1.
void Prepara_Importacion(Configuracion& conf, const std::vector<std::pair<QString, QString>>& correspondencias);
// The highest matched column, at least 1.
int Devuelve_Ultima_Columna(const Configuracion& conf);
// True when any cell from column 1 to `ultima` of the row holds text.
bool Hay_Datos_En_Fila(const platform::SheetCells& hoja, int fila, int ultima);
bool Hay_Datos_En_Fila(const platform::SheetRowCells& fila, int ultima);

// 31 rows without data one after another end the run.
inline constexpr int kFilasVaciasFin = 30;

struct Resultado_Importacion {
    bool Hecha = false;       // the run reached its end and was kept
    bool Cancelada = false;   // stopped by the caller: only the commits made before kept
    QString Error;            // why nothing was imported (told already when Hecha is false)
    QStringList Errores;      // the rows not imported, one line each
    int Ultima_Fila = 0;      // the last row with data read
    // The last sheet row the commits made hold (0: nothing written), and what they added and
    // changed: the whole run when Hecha, what a run stopped part-way keeps otherwise.
    int Ultima_Guardada = 0;
    int Anadidos = 0;
    int Modificados = 0;
};

// The two readings of the sheet: its cells checked, then its rows written.
enum class Fase { Comprobando, Escribiendo };
// Called before each row with data (its number) of each reading, outside any write of the run;
// false stops the run: a stop while checking writes nothing, one while writing keeps the commits
// made and says so.
using Avance_Importacion = std::function<bool(int fila, Fase fase)>;

// The run on the caller's connection to the database of the table (its own transactions,
// savepoints inside the caller's), reading the sheet row by row twice. `conf` has its columns set
// (Prepara_Importacion); its names are checked against the table first. Every matched cell is
// checked against its field first: an error value, a formula saved without its value, a text, a
// date or a truth value in a number field, a number out of the money range (a whole number for a
// whole-number field), a text longer than its column (where the program's layout gives one). Any
// such cell imports nothing: the run ends with them listed in Errores (by cell), Hecha false. A
// sheet that cannot be read to its end imports nothing either. A failure while writing (the disk,
// the file) stops the run: the commits made before are kept and the message names them.
Resultado_Importacion Importa_Datos(platform::Database& db, const QString& Tabla, const Configuracion& conf,
                                    platform::SheetRows& hoja, const Avance_Importacion& avance = {});
Resultado_Importacion Importa_Datos(platform::Database& db, const QString& Tabla, const Configuracion& conf,
                                    const platform::SheetCells& hoja, const Avance_Importacion& avance = {});
// The run as the window starts it: streams the workbook, opens the database and runs. A workbook
// or a database that cannot be read is told and imports nothing.
Resultado_Importacion Importa_Datos(const QString& Ruta_Libro, const QString& Ruta_Base, const QString& Tabla,
                                    const Configuracion& conf, const Avance_Importacion& avance = {});

// Test seam: called right after each commit of a run's rows.
void Tras_Tanda_En_Pruebas(std::function<void()> f);

// The closing message of a run that was kept.
void Mensaje_Final(const Resultado_Importacion& r);

} // namespace Rorozuz
