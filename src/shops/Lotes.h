#pragma once

// Lots and expiry dates of purchased goods.
namespace Lotes {

// Schema step of the start-up upgrade: the table Avisa_Caducidades of "Ventas.mdb" (the expiry
// notices of purchased lots) when missing.
void Actualiza_Avisos_Caducidad();

} // namespace Lotes
