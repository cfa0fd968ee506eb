#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/maquetacion.h"

namespace platform {
class Database;
}

// The column-choice printing of the search lists (articles, suppliers, customers, sellers):
// which boxes the window offers, the columns each ticked box adds, the ticks kept in a
// settings file of the data folder, and the cells each listed record gives.
namespace SelImp {

// Catalogo: the article list over the second catalogue ("ArtsExt"), the same boxes and ticks.
enum class Lista { Articulos, Proveedores, Clientes, Vendedores, Catalogo };

// How a field becomes a cell: its text, a plain number ("12.5") or an amount ("15.50").
enum class Forma { Texto, Numero, Importe };

struct Columna {
    QString Titulo;
    double Ancho = 0;   // twips
    QString Campo;
    Forma Forma_Celda = Forma::Texto;
};

// A check box of the window and the columns it adds when ticked.
struct Casilla {
    QString Titulo;
    std::vector<Columna> Columnas;
};

constexpr int kCasillas = 11;

struct Descripcion {
    QString Titulo_Ventana;
    QString Etiqueta;
    QString Fichero;    // the ticks, in the data folder
    QString Tabla;      // of "Ventas.mdb"
    QString Clave;      // the field the grid's column 1 holds
    bool Clave_Numerica = false;
    bool EMail_Limpio = false;   // the "E. mail" box opens clear whatever the file says
    std::vector<Casilla> Casillas;   // kCasillas of them
};

// The window of a list as it is now: the article prices follow the active currency, the
// customers' first box gives code and name when customers go by code; sellers always do.
Descripcion Descripcion_Lista(Lista lista);

// Box states: 0 clear, 1 ticked, 2 greyed (neither; kept as it is).
using Marcas = std::array<int, kCasillas>;

// The ticks of the settings file (full path). A missing file is created first with every box
// ticked. A line without a number takes the value read last (clear when none); a number that is
// no box state leaves its box clear. All clear when the file cannot be read.
Marcas Lee_Marcas(const QString& Fichero);
// Writes the eleven states, one a line (" 1 "). False when it could not be written.
bool Graba_Marcas(const QString& Fichero, const Marcas& marcas);

// The list's columns: those of each ticked box, in box order.
std::vector<Columna> Columnas_Elegidas(const Descripcion& descripcion, const Marcas& marcas);

// The records of the list's table in "Ventas.mdb", looked up by the keys of the grid.
class Registros {
public:
    // Opens "Ventas.mdb"; when it cannot be opened no key finds a record.
    explicit Registros(const Descripcion& descripcion);
    ~Registros();
    // The cells of the record with that key, one per column (an empty field gives ""), or
    // nullopt when no record has it.
    std::optional<QStringList> Celdas(const QString& clave, const std::vector<Columna>& columnas);

private:
    Descripcion m_descripcion;
    std::unique_ptr<platform::Database> m_db;
};

// The height of a list row in lines: the most lines a cell takes in its column as the list
// prints it (texts wrapped within the width less the cell's margins; numbers on one line),
// 1 at least.
int Lineas_Fila(const QStringList& celdas, const std::vector<Columna>& columnas, const Maquetacion::Medida& TW);

} // namespace SelImp
