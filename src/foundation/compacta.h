#pragma once
#include <QString>
#include <functional>

namespace Basico {

// Compacts a database of the data folder: the compacted copy is made in the scratch database
// "Puente.mdb" and checked, then the database is compacted in place by the engine under its
// lock; on any failure it stays as it was. With `Muestra_Errores` a failure shows the
// reason and "No se compactó correctamente la base de datos <name>". True when it succeeded.
bool Compacta_Base(const QString& Nombre_Base, bool Muestra_Errores);

} // namespace Basico

namespace compaction {

// The steps of a compaction, in order.
enum class Step { RemoveScratch, Compact, CheckCopy, PutBack, RemoveScratchAfter };

// Test seam: called before each step; returning true makes that step fail as if the engine had
// failed it. An empty function switches it off.
void setFailure(std::function<bool(Step)> failure);

} // namespace compaction
