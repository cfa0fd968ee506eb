#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

// Document series: table Series of "Ventas.mdb" (Serie, Defecto, Imprimir) and the default
// series file "Serie_Def.ini" of the data folder. The forms that take a connection work on the
// caller's, which reaches "Ventas.mdb" as its main file or attached as "ventas"; the others
// open "Ventas.mdb" themselves.
namespace Series {

// The default series: the first line of "Serie_Def.ini" when the file exists, else the first
// series marked default in the table; "" when there is none or nothing can be read. A damaged
// "Serie_Def.ini" (its line no series name: control characters, a folder part, over 30
// characters) is told once ("El archivo Serie_Def.ini está dañado...") and the table's default
// stands in for it.
QString Serie_Defecto();
QString Serie_Defecto(platform::Database& db);

// Whether the series is printed after the document number. True when the table cannot be read.
bool Imprime_Serie(const QString& Serie);
bool Imprime_Serie(platform::Database& db, const QString& Serie);

struct Entrada {
    QString Serie;
    int Defecto = 0;
    int Imprimir = 0;
    bool operator==(const Entrada&) const = default;
};

// The table in series order (a Null series reads "", Null marks 0); empty when unreadable.
std::vector<Entrada> Lee_Series();
std::vector<Entrada> Lee_Series(platform::Database& db);

// The series for a series list: the names in order and the position (from 0) of the last one
// marked default, -1 when none is.
struct Lista_Combo {
    QStringList series;
    int defecto = -1;
};
Lista_Combo Rellena_Series();
Lista_Combo Rellena_Series(platform::Database& db);

// The series window's working list, kept in ascending character-code order.
class Lista {
public:
    explicit Lista(std::vector<Entrada> entradas = {});
    const std::vector<Entrada>& entradas() const { return m_entradas; }
    // The entry being edited (from 0), -1 when none.
    int editada() const { return m_editada; }
    void Quita_Serie(int i);
    void Edita(int i);
    void Sin_Edicion() { m_editada = -1; }
    // Enters a series (replacing the one being edited). False when another entry has exactly
    // that name: the list is left as it was. A new default takes the mark from every other.
    bool Introduce_Serie(const QString& serie, bool defecto, bool imprimir);

private:
    std::vector<Entrada> m_entradas;
    int m_editada = -1;
};

// Rewrites the table with the list, in one transaction: an empty list leaves the one row
// ('', 1, 1). "Serie_Def.ini" then names the default entry, or is deleted when no entry is
// default or it cannot be written (so that it never names a series the table does not mark);
// a file that cannot be written is told in a message. False when the table could not be
// written: it is left as it was.
bool Graba_Series(const std::vector<Entrada>& entradas);
// The series window's save: the table as stored now with only what the window changed from
// `leidas` (the list as it read it) to `entradas`, so another till's change to any other series
// stays; then as above. False with `*rechazo` (Fichas::kMsgCajaCambiada,
// Fichas::kMsgFilaEliminada) when another till changed or deleted a series the window changed,
// or marked another default while the window marked one; false with it empty when the table
// could not be written. Nothing changed writes nothing.
bool Graba_Series(const std::vector<Entrada>& leidas, const std::vector<Entrada>& entradas, QString* rechazo);
// The table's part of Graba_Series inside the caller's unit of work (its own savepoint: false
// leaves the table as it was). Once the caller commits, it calls Tras_Grabar_Series.
bool Graba_Series(platform::Database& db, const std::vector<Entrada>& entradas);
// What follows a committed save of the series: "Serie_Def.ini" and the change records.
void Tras_Grabar_Series(const std::vector<Entrada>& entradas);

// Schema step of the start-up upgrade on an open "Ventas.mdb": creates the table when missing
// with its row ('', 1, 1) and puts every counter into the empty series. True when it made it.
bool Crea_Tabla_Series(platform::Database& db);

} // namespace Series
