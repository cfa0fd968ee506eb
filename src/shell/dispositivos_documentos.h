#pragma once

namespace Principal {

// Gives the document editor the point-of-sale devices: the pole display, the scale and the
// external (scale) bar codes.
void Instala_Dispositivos_Lineas();

} // namespace Principal
