#pragma once
#include <QString>
#include <optional>

#include "sales/Vales.h"
#include "sales/Vales_Canje.h"

// The payments of a touch sale as the touch payment window leaves them: up to three rows of
// method name and amount (a row not in use has an empty name and 0) and the change given back.
// The payment window fills them before the ticket is saved and clears them afterwards; loading
// a stored ticket puts its payments here, so that a later save keeps them.
namespace cobroTactil {

struct Pagos {
    QString FPago1, FPago2, FPago3;
    double IPago1 = 0, IPago2 = 0, IPago3 = 0;
    double Cambio = 0;   // lblCambio: the change to give back
    // A voucher taken in the payment, redeemed inside the save of the ticket.
    std::optional<Vales::Vale_Elegido> Vale;
    // A voucher for the returned goods, issued inside the save of the ticket.
    std::optional<Vales::Vale_Nuevo> Vale_Emitido;

    // Row k (1 to 3); any other k reads as an empty row and is not written.
    QString FPago(int k) const;
    double IPago(int k) const;
    void Pon(int k, const QString& metodo, double importe);
    // Every row empty and no change.
    void Limpia();
};

} // namespace cobroTactil
