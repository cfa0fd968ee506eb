#pragma once
#include <QStringList>
#include <functional>

// Compaction of the databases from the utilities menu.
namespace Principal {

// The databases compacted, in order: "Ventas.mdb", "CPostal.mdb", "Aparatos.mdb" and the
// current year's ("2025.mdb"). Other years, "Cajon.mdb" and "NivelesP.mdb" are left alone.
QStringList Bases_Compactadas();

// Progress of the compaction: `hechas` of `total` databases done.
using Avance_Compactacion = std::function<void(int hechas, int total)>;

// Asks first; a leftover "Puente.mdb" is deleted whatever the answer. On Yes compacts the
// databases in order, stopping at the first that fails (its own warnings come first), and tells
// the result. `avance` is told (0, total) when the work starts, (i, total) after the i-th
// database and (total, total) when the work ends, also when it stops early; the result is told
// after that.
void Compacta_Bases(const Avance_Compactacion& avance = {});

} // namespace Principal
