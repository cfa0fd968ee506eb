#pragma once

// The schema upgrade run at every start: the drawer log "Cajon.mdb", the master database
// "Ventas.mdb" with the rows the system expects, the yearly databases, and the schema steps of
// the other areas, in a fixed order.
namespace Principal {

// The whole upgrade. Called once per start, before the sellers are listed; shows nothing and
// reports nothing (the caller shows the busy pointer around it).
void Actualiza();

} // namespace Principal
