#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
class SheetCells;
struct SheetRowCells;
}

// The import tool: the menu of import types, the configuration of an import and the matching of
// its fields to the sheet's columns. The run itself is in importer/Importacion.h.
namespace Rorozuz {

// One import type of the menu file "imp_menu.ini".
struct Entrada_Menu {
    QString Titulo;          // caption of its button
    QString Base;            // database file of the data folder
    QString Tabla;           // table that receives the rows
    QString Configuracion;   // configuration file of the data folder
};

// The menu file of the data folder: four lines an entry, taken as they stand; a last entry
// with fewer lines is left out. nullopt when the file cannot be read.
std::optional<std::vector<Entrada_Menu>> Lee_Menu();
QString Fichero_Menu();   // its path

// Twips of the menu window: the top of button i (from 1) and the window's height for n buttons.
int Top_Boton(int i);
int Alto_Menu(int n);

// One field of a configuration.
struct Campo_Importacion {
    QString Nombre_Campo;
    QString Titulo;
    int Tipo = 0;        // 0: numbered on a new record; 1: text of the sheet; other: number of the sheet
    int Sustituye = 0;   // numbers: 1 replaces the stored value, other adds to it
    int Clave = 0;       // 1: takes part in the search for the existing record
    int Requerido = 0;   // 1: must be matched and filled; 3: must be matched
    int Columna = -1;    // sheet column matched (from 1), -1 for none
};

struct Configuracion {
    std::vector<Campo_Importacion> Campos;   // file order; field number i is Campos[i - 1]
    QStringList Fijos;                       // fixed-value lines, "Campo=valor"
};

// Reads a configuration file: six-line field blocks up to an empty field name (that block takes
// six lines too) or the end of the file, then every further line as a fixed-value line. A last
// block with fewer than six lines is left out. nullopt when the file cannot be read.
std::optional<Configuracion> Lee_Configuracion(const QString& ruta);

// A number line of the file: trimmed, its leading number, rounded half to even.
int Numero_Configuracion(const QString& linea);

// The field list of step 2: the caption of each field taken from the sheet, "(*)" after those
// that must be matched.
QString Texto_Campo(const Campo_Importacion& campo);
QStringList Lista_Campos(const Configuracion& conf);
// The column list: "Col.1" to "Col.10".
QStringList Lista_Columnas();

// The number (from 1) of the first field whose caption is the text, marker dropped; -1 for none.
int Devuelve_Indice_Campo(const Configuracion& conf, const QString& texto);

// The list without its entry at `indice` (from 0).
void Quita_Elemento_Lista(QStringList& lista, int indice);
// The text inserted at `indice` (from 0); a negative index appends it.
void Inserta_Elemento_Lista(QStringList& lista, const QString& texto, int indice);
// Where a field taken off a match goes back: before the first entry of a higher field number,
// -1 (the end) when none.
int Posicion_Campo(const Configuracion& conf, const QStringList& lista, int numero);
// Where a column goes back: before the first entry whose number, compared as text, is greater
// ("Col.10" before "Col.2"); -1 when none.
int Posicion_Columna(const QStringList& lista, const QString& columna);

// True when no entry of the field list is still marked "(*)"; else tells the first one.
bool Comprueba_Correspondencias(const QStringList& lista);

// The names a menu entry hands on, checked before anything runs: the database and the
// configuration file are bare names of the data folder, the database opens, its table exists
// and has every field the configuration names (fields and fixed-value lines). Each failure is
// told by name and gives nullopt. Else the database's path, the table as the file names it and
// the configuration read.
struct Destino {
    QString Ruta_Base;   // the database's path
    QString Tabla;
    Configuracion Conf;
};
std::optional<Destino> Comprueba_Nombres(const QString& Base, const QString& Tabla, const QString& Configuracion);
// The check of the table and its fields on a connection; false after telling the first failure.
bool Comprueba_Tabla(platform::Database& db, const QString& Base, QString& Tabla, Configuracion& conf);

// The text of a cell (row and column from 1) as the run compares and writes it.
QString Devuelve_Celda(const platform::SheetCells& hoja, int fila, int columna);
QString Devuelve_Celda(const platform::SheetRowCells& fila, int columna);

} // namespace Rorozuz
