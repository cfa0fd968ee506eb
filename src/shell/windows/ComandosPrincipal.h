#pragma once
#include <QHash>
#include <QString>
#include <functional>

class MDIPrinc;

namespace Principal {

using Comando = std::function<void(MDIPrinc&)>;

// The command of every menu entry and button of the main window whose window or action exists,
// by control name. An entry or button without one here is shown disabled. Commands run only
// through MDIPrinc::Ejecuta_Comando, which checks the seller's right first.
const QHash<QString, Comando>& Comandos_Principal();

// The menu entry a tool-bar or side-bar button stands for ("butG(1)" is "mnuFac"); any other
// name is its own. A button is enabled, and runs, exactly as its entry.
QString Entrada_Del_Boton(const QString& nombre);
// The command a control runs (its entry's for a button); nullptr when there is none.
const Comando* Comando_De(const QString& nombre);

// Whether the command of that name can run now: it exists, and the window it opens, when
// another area brings it, is installed (the sales windows, the fast-entry dialog).
bool Comando_Disponible(const QString& nombre);

// The article import from a workbook; no menu entry opens it.
void Abre_Importacion_Articulos();

} // namespace Principal
