#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>

#include "shell/Botones_Diseno.h"
#include "shell/Submenu.h"

class MDIPrinc;

// The command dispatcher of the large-button menu and the tool-bar pictures: every command
// code runs the command of the menu entry or button it stands for (MDIPrinc::Ejecuta_Comando,
// with that entry's right checked), or an action of its own that no entry has (the groups,
// which show a popup and run the code picked, and a few others), checked against the right
// of the tab or frame that shows its button.
namespace mdDiseno {

using Accion = std::function<void(MDIPrinc&)>;

struct Opcion {
    QString entrada;       // the entry or button whose command the code runs ("mnuFac")
    Accion accion;         // else its own action
    int derecho = 0;       // right checked before its own action (0: none)
};

// The table of codes. Each source file adds its codes with one function (below), called once
// when the table is first used; a code given twice is a programming error (asserted).
//   r.entrada(3, "mnuFac");
//   r.accion(71, Vendedores::Administrar, [](MDIPrinc&) { ... });
//   r.grupo(68, Vendedores::Administrar, "Configuración de Impresiones", {{"De ventas", 3001}, ...});
class Registro {
public:
    void entrada(int codigo, const char* nombre);
    void accion(int codigo, int derecho, Accion accion);
    void grupo(int codigo, int derecho, const QString& encabezado, std::initializer_list<Opcion_Submenu> opciones);
    QHash<int, Opcion> tabla;
};

// The codes of the frame and of the file, list and report submenus (mdDiseno.cpp).
void Registra_Codigos(Registro& r);
// The codes of the settings, security and utility submenus (mdDiseno_ajustes.cpp).
void Registra_Codigos_Ajustes(Registro& r);

// Every code with its command; a code missing here does nothing.
const QHash<int, Opcion>& Codigos();
// The entry a code stands for; "" for a code with its own action or none.
QString Entrada_Codigo(int codigo);
// Whether the code can run now: its entry's command is available (Principal::Comando_Disponible),
// or it has an action of its own.
bool Opcion_Disponible(int codigo);

// Runs the command of `codigo` on the main window. 0, -1 and codes without a command do nothing.
void Ejecuta_Opcion(MDIPrinc& principal, int codigo);

} // namespace mdDiseno
