#include "shell/windows/ComandosPrincipal.h"

#include "foundation/windows/frmSQL.h"
#include "shell/Comandos.h"
#include "shell/windows/MDIPrinc.h"

namespace Principal {

const QHash<QString, Comando>& Comandos_Principal()
{
    static const QHash<QString, Comando> tabla = {
        {QStringLiteral("mnuRorozuz"), [](MDIPrinc&) { Ejecuta_Rorozuz(); }},
        {QStringLiteral("mnuCont"), [](MDIPrinc&) { Abre_Manual(); }},
        {QStringLiteral("mnuProgSQL"), [](MDIPrinc& w) { frmSQL::Entrar(&w); }},
        {QStringLiteral("mnuSalir"), [](MDIPrinc& w) { w.close(); }},
    };
    return tabla;
}

} // namespace Principal
