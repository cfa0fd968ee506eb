#pragma once
#include <functional>

// The sales window of the installation: the touch till or the classic ticket window, kept in
// "Modo_Tactil.ini" of the data folder (1 touch, anything else classic; missing: not chosen).
namespace Basico {

// True when the sales window to open is the classic one. Asks once ("¿Desea trabajar en modo
// táctil?", No by default) and stores the answer when the mode was never chosen; when the
// answer cannot be stored the call gives classic mode and the question comes again next time.
bool Modo_Clasico();
// Stores the mode: true touch, false classic. False when the file could not be written.
bool Graba_Modo_Tactil(bool Tactil);

// The two sales windows live in areas above this one; each installs its opener here.
struct Aperturas_Venta {
    // The classic window on a new ticket of the current year.
    std::function<void()> Abre_Tickets;
    // The touch till on a new ticket of the current year in the default series.
    std::function<void()> Abre_Tactil;
};
Aperturas_Venta& Aperturas();

// Whether both sales windows can be opened (the entries that open them are enabled only then).
bool Hay_Ventana_Ventas();

// The openers; each does nothing while its window is not installed.
void Abre_Tickets();
void Abre_Tactil();

// The usual pair: Modo_Clasico(), then Abre_Tickets() or Abre_Tactil().
void Abre_Ventas();

} // namespace Basico
