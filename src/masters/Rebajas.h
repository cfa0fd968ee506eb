#pragma once

// Seasonal sale prices of the articles.
namespace Rebajas {

// Schema step of the start-up upgrade: PRebaja in Arts of "Ventas.mdb".
void Actualiza_Rebajas();

} // namespace Rebajas
