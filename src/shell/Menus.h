#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The classic menu bar, tool bar and side bar of the main window: every entry and button, the
// seller right that guards it, and which of them the logged-in seller's profile hides.
namespace Principal {

// One entry of the classic menu bar.
struct Opcion_Menu {
    QString nombre;        // its control name, also the name of its command ("mnuFac")
    QString padre;         // the menu that holds it; "" for the menu bar itself
    QString caption;       // with "&" before the access letter; "" for a separator
    QString atajo;         // shortcut key as QKeySequence reads it ("F8", "Ctrl+F8"), or ""
    int derecho = 0;       // right that hides it and guards it with everything under it (0: none)
    bool submenu = false;
    bool separador = false;
    bool oculta = false;   // hidden by design; nothing shows it
};

// The menu bar in menu order; a menu comes right before its entries.
const std::vector<Opcion_Menu>& Menu_Clasico();

// A button of the classic tool bar (pctMenuP(i) in its group) or of the side bar (butG(i)).
struct Boton_Principal {
    QString nombre;        // "pctMenuP(16)", "butG(7)"
    int indice = 0;
    QString grupo;         // tool bar: "pctVentas"...; side bar: the heading's index as text
    QString texto;         // short text shown on the button
    QString tip;           // tool tip ("" when none)
    int codigo = 0;        // tool bar: the command code it hands to the dispatcher
    int derecho = 0;       // right that guards it when it runs (0: none)
    bool ocultaSinDerecho = false;   // hidden when that right is not granted
};

// A group of tool-bar buttons with its design place (twips) and the right that hides it.
struct Grupo_Barra {
    QString nombre;        // "pctVentas"
    int left = 0;
    int width = 0;
    int derecho = 0;       // 0: never hidden
    bool seDesplaza = true;   // moves left when a group before it is hidden
};

// A command of the main window that no entry or button runs (the repair orders, the touch till,
// the devices, the labour rates, the article import, the passwords), with the right that guards
// it as the menu holding its kind guards it.
struct Comando_Sin_Entrada {
    QString nombre;
    int derecho = 0;
};
const std::vector<Comando_Sin_Entrada>& Comandos_Sin_Entrada();

const std::vector<Grupo_Barra>& Grupos_Barra();
const std::vector<Boton_Principal>& Botones_Barra();
const std::vector<Boton_Principal>& Botones_Laterales();

// The right that guards an entry or button: its own, else that of the nearest menu holding it;
// 0 when none.
int Derecho_Opcion(const QString& nombre);

// Whether `perfil` grants right n for the menus. The administration right (8) counts as
// granted while no stored seller holds it (`existeAcceso` false).
bool Derecho_Concedido(const QString& perfil, int n, bool existeAcceso);

// The guard every command runs before it acts: true when the logged-in seller may use the
// entry or button `nombre`; otherwise the seller is told and the result is false.
bool Comprueba_Opcion(const QString& nombre);
// The same guard for right n itself (0: none).
bool Comprueba_Derecho_Menu(int n);

// What Muestra_Opciones takes away for a profile: menu entries, tool-bar groups and buttons,
// side-bar buttons, in the order the steps hide them; and whether the final-discount report
// entry is shown.
struct Opciones_Perfil {
    QStringList ocultas;
    bool descuentosFinales = false;
};
Opciones_Perfil Calcula_Opciones(const QString& perfil, bool existeAcceso,
                                 bool hayDescuentosFinales);

// Calcula_Opciones for the logged-in seller (Perfil_Actual) and the data folder; what it hides
// is remembered for Opcion_Visible.
Opciones_Perfil Muestra_Opciones();

// False for an entry hidden by design or by the seller's rights. The cash drawer refuses an
// unforced opening while "mnuOpenCajon" is not visible.
bool Opcion_Visible(const QString& nombre);
// A new main window: every entry as designed.
void Restablece_Opciones();

// True when the final-discount type table TDescAbs of "Ventas.mdb" has rows.
bool Hay_Descuentos_Finales();

} // namespace Principal
