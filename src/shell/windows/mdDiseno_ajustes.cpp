#include "shell/windows/mdDiseno.h"

#include "masters/Vendedores.h"
#include "masters/windows/frmConfClientes.h"
#include "shell/windows/MDIPrinc.h"
#include "shops/windows/frmAvisosVar.h"

namespace mdDiseno {

// The items of the print-settings, personalisation, other-settings, security and utility
// groups and of the customers group: each runs its menu entry's command; the two print-settings
// submenus and the two customer extras that no entry has act on their own.
void Registra_Codigos_Ajustes(Registro& r)
{
    using namespace Vendedores;
    // Print settings.
    r.grupo(3001, Administrar, QStringLiteral("Conf. Impresiones Ventas"),
            {{QStringLiteral("Tickets o Fact. Simp."), 3100},
             {QStringLiteral("Facturas"), 3101},
             {QStringLiteral("Presupuestos"), 3102},
             {QStringLiteral("Albaranes"), 3103},
             {QStringLiteral("Recibos"), 3104}});
    r.grupo(3002, Administrar, QStringLiteral("Conf. Impresiones Compras"),
            {{QStringLiteral("Facturas de compra"), 3105},
             {QStringLiteral("Pedidos"), 3106},
             {QStringLiteral("Albaranes de compra"), 3107}});
    r.entrada(3100, "mnuConfImpTickets");
    r.entrada(3101, "mnuConfImpFact");
    r.entrada(3102, "mnuConfImpPres");
    r.entrada(3103, "mnuConfImpAlb");
    r.entrada(3104, "mnuConfImpRecs");
    r.entrada(3105, "mnuConfImpCom");
    r.entrada(3106, "mnuConfImpPeds");
    r.entrada(3107, "mnuConfImpACompra");
    // Personalisation.
    r.entrada(3010, "mnuPantalla");
    r.entrada(3011, "mnuConfIni");
    r.entrada(3012, "mnuConfCur");
    r.entrada(3013, "mnuPregsAlerts");
    r.entrada(3014, "mnuBarLateral");
    r.entrada(3015, "mnuDisMen");
    // Other settings.
    r.entrada(3020, "mnuConfNivPrecs");
    r.entrada(3021, "mnuDescuento");
    r.entrada(3022, "mnuDescAbs");
    r.entrada(3023, "mnuConfDef");
    r.entrada(3024, "mnuPregsAlerts");
    r.accion(3025, Administrar, [](MDIPrinc& w) { frmConfClientes::Entrar(w.mdiArea()); });
    // Security and utilities: the rights of their entries.
    r.entrada(3200, "mnuCopSeg");
    r.entrada(3201, "mnuRestaura");
    r.entrada(3202, "mnuCompacta");
    r.entrada(3203, "mnuProgSQL");
    r.entrada(3204, "mnuEjecIni");
    // Customer extras.
    r.accion(4100, GestionClientes, [](MDIPrinc& w) { frmAvisosVar::Entrar(2, w.mdiArea()); });
    r.entrada(4101, "mnuFideliza");
}

} // namespace mdDiseno
