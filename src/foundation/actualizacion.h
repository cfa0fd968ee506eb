#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "foundation/esquema.h"

namespace platform {
class Database;
}

// What every step of the start-up schema upgrade is built with.
namespace Basico {

// A database file of the data folder under the upgrade. Every statement runs whatever the one
// before did; a failing one (as a rule because its table or column is there already) is skipped
// and sets the error flag, which a step tests before its follow-up.
// A step runs on a connection it is given (the file upgraded is its main file), or opens the
// file itself.
class Actualizacion {
public:
    // Opens the file. One that cannot be opened or written (missing, damaged, held by another
    // program) stays closed, and every statement on it fails.
    explicit Actualizacion(const QString& Nombre);
    // The caller's connection. Outside a transaction it is first waited on once, as an opened
    // file is; one that cannot be written stays closed.
    explicit Actualizacion(platform::Database& db);
    ~Actualizacion();
    Actualizacion(const Actualizacion&) = delete;
    Actualizacion& operator=(const Actualizacion&) = delete;

    bool abierta() const { return m_db != nullptr; }
    platform::Database* db() { return m_db; }

    // The error flag: R clears it; limpio tells that nothing failed since.
    void R() { m_error = false; }
    bool limpio() const { return !m_error; }
    void falla() { m_error = true; }

    bool ejecuta(const QString& sql, const QVariantList& params = {});
    // The creation statement of a table, from the layout data or as given.
    bool crea(const Esquema::Tablas& disposicion, const QString& tabla);
    bool crea(const Esquema::Tabla& tabla);
    // The addition of one column of the layout data to its table.
    bool anade(const Esquema::Tablas& disposicion, const QString& tabla, const QString& columna);

    // Runs a step with its follow-up in one write transaction (BEGIN IMMEDIATE; a savepoint when
    // the caller's connection is in a transaction already): another till that starts meanwhile
    // waits, then finds the step made and skips the follow-up. A commit that fails sets the flag. A step whose first statement writes may take the write lock only
    // then (`inmediata` false), so that a database attached for reading is not locked.
    void escritura(const std::function<void()>& paso, bool inmediata = true);

private:
    std::unique_ptr<platform::Database> m_propia;   // the file opened here
    platform::Database* m_db = nullptr;
    bool m_error = false;
};

// The years from Desde to Hasta, in increasing order, whose yearly database is in the data
// folder (the folder is listed once; hidden files do not count).
QList<int> Anos_Con_Base(int Desde, int Hasta);

// The upgrade's progress: its long loops call Cede() at every pass (never inside a write
// transaction), which tells the callback that whoever runs the upgrade installed with
// Avance_Actualizacion (the window turns it into a progress bar). It never runs the event loop.
void Cede();

// A long step that knows its size tells how far it got: `Hechos` of `Total` steps, the last
// reaching it (as Cede(), never inside a write transaction).
void Avanza(int Hechos, int Total);

// The same told inside a write transaction (a long write that knows its size): it goes only to
// the painter installed, which shows it and runs nothing else meanwhile (no event handled, no
// database touched); without one it is dropped.
void Avanza_Escribiendo(int Hechos, int Total);

// Installs the callbacks that Cede(), Avanza() and Avanza_Escribiendo() tell while it lives
// (those before come back after); without `pasos`, Avanza() tells `aviso`.
class Avance_Actualizacion {
public:
    explicit Avance_Actualizacion(std::function<void()> aviso, std::function<void(int, int)> pasos = {},
                                  std::function<void(int, int)> pinta = {});
    ~Avance_Actualizacion();
    Avance_Actualizacion(const Avance_Actualizacion&) = delete;
    Avance_Actualizacion& operator=(const Avance_Actualizacion&) = delete;

private:
    std::function<void()> m_anterior;
    std::function<void(int, int)> m_pasos_anterior;
    std::function<void(int, int)> m_pinta_anterior;
};

} // namespace Basico
