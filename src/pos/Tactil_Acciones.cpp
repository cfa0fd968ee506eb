/*
 * Decides whether a ticket may be paid or saved, and passes the saves made for printing or for the
 * classic route through the same permission test. Comprueba_Cobro reports a refusal as a Cobro
 * value. The savers report it in Resultado::error and do not reach Graba_Ticket.
 */
#include "pos/Tactil.h"

#include "foundation/globales.h"
#include "masters/Vendedores.h"

// The till's actions on the whole ticket: the pay checks and its guarded saves.
namespace Tactil {

bool Puede_Variar(const Ticket& t)
{
    // Permission 10 matters only for a ticket that has an ID and is no longer pending payment.
    return t.ID == -1 || t.Pendiente_Pago || Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 10);
}

Cobro Comprueba_Cobro(const Ticket& t, bool Usa_Vales)
{
    if (t.Num_Lineas < 1)
        return Cobro::Sin_Lineas;
    if (!Puede_Variar(t))
        return Cobro::Sin_Permiso;
    if (t.ID == -1 && Usa_Vales && Hay_Devoluciones(t) && Total_Mostrado(t) < 0)
        return Cobro::Vale;
    return Cobro::Ventana_Cobro;
}

Resultado Graba_Con_Permiso(Ticket& t, const QString& FPago, int Desglose)
{
    if (!Puede_Variar(t)) {
        Resultado r;
        r.Numero = t.Numero_Ticket;
        r.error = kMsgSinPermiso;
        return r;
    }
    return Graba_Ticket(t, FPago, Desglose);
}

Resultado Graba_Para_Imprimir(Ticket& t)
{
    const bool nuevo = t.ID == -1;
    Resultado r = Graba_Con_Permiso(t, nuevo ? QStringLiteral("Efectivo") : t.FPago, nuevo ? 0 : t.Desglose);
    if (r.ok)
        Muestra_Ticket(t);
    return r;
}

Resultado Graba_Para_Clasico(Ticket& t)
{
    // A zero total answers ok with nothing written, before permission is even looked at.
    if (Total_Mostrado(t) == 0) {
        Resultado r;
        r.ok = true;
        r.Numero = t.Numero_Ticket;
        return r;
    }
    const bool nuevo = t.ID == -1;
    return Graba_Con_Permiso(t, nuevo ? QString() : t.FPago, nuevo ? 0 : t.Desglose);
}

} // namespace Tactil
