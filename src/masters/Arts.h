#pragma once

// The article file (table Arts of "Ventas.mdb").
namespace Arts {

// Schema steps of the start-up upgrade, each column added when missing.
// UMedida and Medida (unit and measure of weight or volume).
void Actualiza_UMedida();
// F_Act, F_Stock and Stock_PS (times of the last save and stock change, online-shop stock).
void Actualiza_Tienda_OnLine();

} // namespace Arts
