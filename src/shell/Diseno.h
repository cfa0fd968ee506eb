#pragma once
#include <QString>

// The choice between the classic menu and the large-button menu ("conf_diseno.ini").
namespace Diseno {

// The narrowest screen that may take the large-button menu: 1024 pixels.
constexpr int Ancho_Minimo_Twips = 15360;

// The layout for this start: false on a screen narrower than Ancho_Minimo_Twips; otherwise true
// when the first line of "conf_diseno.ini" is worth 1. Without a stored choice the classic menu
// is taken (the window that asks for the choice is not there yet).
bool Diseno_Moderno(int anchoPantallaTwips);

} // namespace Diseno
