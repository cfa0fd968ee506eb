#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/database.h"

// What the article procedures share for their units of work.
//
// Connections: a procedure's connection form takes the caller's `platform::Database&`, on which
// "Ventas.mdb" is the main file or is attached as "ventas"; the procedures that touch price
// levels also need "NivelesP.mdb" attached as "nivelesp" (abreArticulos does both). Tables are
// named without an alias, so they are found in whichever file holds them.
namespace Arts {

// "Ventas.mdb" with "NivelesP.mdb" attached as "nivelesp" when that file exists; nullptr when
// "Ventas.mdb" cannot be opened. Without `conNiveles` nothing is attached: a write transaction
// over two files costs a commit over both.
std::unique_ptr<platform::Database> abreArticulos(bool conNiveles = true);

// One unit of work on a connection: its own write transaction, or part of the caller's when the
// connection is already in one (a savepoint where the layer nests transactions; then the
// caller's commit or rollback decides). A procedure that fails inside a caller's transaction
// returns false, and the caller rolls back.
class Unidad {
public:
    explicit Unidad(platform::Database& db);
    Unidad(const Unidad&) = delete;
    Unidad& operator=(const Unidad&) = delete;
    bool ok() const { return m_t.ok() || m_dentro; }
    bool commit();
private:
    platform::Transaction m_t;
    bool m_dentro = false;
};

// Work that waits for the commit of a unit of work: the change files (the writer reads the
// committed rows). The caller that commits runs them; a rolled-back unit
// drops them.
class Pendientes {
public:
    void anade(std::function<void()> paso) { m_pasos.push_back(std::move(paso)); }
    // Runs them in order and forgets them.
    void registra();
    bool vacio() const { return m_pasos.empty(); }
private:
    std::vector<std::function<void()>> m_pasos;
};

// The two article files: the main one and the second catalogue. Each is a table of "Ventas.mdb"
// with the same columns the catalogue has (ArtsExt lacks those added for the main file alone),
// and keeps its level prices in a table of its own of "NivelesP.mdb".
enum class Catalogo { Arts, ArtsExt };
// "Arts" or "ArtsExt".
QString Tabla(Catalogo c);
// "NivelesP" or "NivelesPExt".
QString Tabla_Niveles(Catalogo c);

// The column suffix of the active currency: "2" when Moneda_Activa is "2", else "1".
QString Moneda();

} // namespace Arts
