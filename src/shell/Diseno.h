#pragma once
#include <QString>
#include <functional>
#include <optional>

// The choice between the classic menu and the large-button menu ("conf_diseno.ini").
namespace Diseno {

// The narrowest screen that may take the large-button menu: 1024 pixels.
constexpr int Ancho_Minimo_Twips = 15360;

// The stored style: the numeric value of the trimmed first line of "conf_diseno.ini" (0 for an
// empty or unreadable line), nothing when the file is missing. 1 is the large-button menu.
std::optional<int> Lee_Diseno();
// Stores the style as the file's one line (" 1 " or " 0 "); a file that cannot be written is told.
bool Graba_Diseno(int iDiseno);

// The window that asks for the style and returns true for the large-button menu
// (frmDiseno::Elige_Diseno, installed by the program's start). Without it nothing is asked.
void Instala_Elige_Diseno(std::function<bool()> elige);

// The layout for this start: false on a screen narrower than Ancho_Minimo_Twips (nothing read,
// nothing asked); without a stored choice, the answer of the window that asks (the classic
// menu when none is installed); otherwise true when the stored style is 1.
bool Diseno_Moderno(int anchoPantallaTwips);
// What a style chosen while the program runs tells: it takes effect at the next start, or, on
// a screen too narrow for the large-button menu, the classic menu stays.
QString Aviso_Cambio_Diseno(bool moderno, int anchoPantallaTwips);

} // namespace Diseno
