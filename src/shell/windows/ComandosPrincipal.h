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

// Whether the command of that name can run now: it exists, and the window it opens, when
// another area brings it, is installed (the sales windows, the fast-entry dialog).
bool Comando_Disponible(const QString& nombre);

} // namespace Principal
