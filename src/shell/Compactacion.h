#pragma once
#include <QStringList>
#include <functional>

// Compaction of the databases from the utilities menu.
namespace Principal {

// The databases compacted, in order: "Ventas.mdb", "CPostal.mdb", "Aparatos.mdb" and the
// current year's ("2025.mdb"). Other years, "Cajon.mdb" and "NivelesP.mdb" are left alone.
QStringList Bases_Compactadas();

// Asks first; a leftover "Puente.mdb" is deleted whatever the answer. On Yes compacts the
// databases in order, stopping at the first that fails (its own warnings come first), and tells
// the result. `ocupado` is told true when the work starts and false when it ends.
void Compacta_Bases(const std::function<void(bool)>& ocupado = {});

} // namespace Principal
