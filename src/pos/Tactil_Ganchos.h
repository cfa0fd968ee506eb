#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

#include "sales/Vales.h"

namespace Tactil {

struct Ticket;

// What the till hands to the payment window along with its ticket.
struct Datos_Cobro {
    QString Total;                      // lblTotTotal as shown
    std::vector<QString> Dependientes;  // the till's seller names, in name order
    QString Dependiente;                // lblDependiente
    QString FPago;                      // cmbPago
};

// Windows of later work that the till opens. Each is installed by its owner (the payment window
// and the finders by the touch sale windows, the voucher and the classic ticket window by the
// shell in main()). An empty hook leaves its button disabled.
struct Ganchos_Tactil {
    // The payment window, modal, on the till's ticket; it finishes the sale (saving, printing,
    // a new ticket). True when the sale was finished. The till shows its ticket again after it.
    std::function<bool(Ticket& t, const Datos_Cobro& datos)> Abre_Cobro;
    // The ticket finder, modal. On a choice it sets Numero_Ticket, Ano and Serie of the ticket
    // and answers true; the till then shows that ticket.
    std::function<bool(Ticket& t)> Abre_Buscador_Tickets;
    // The customer finder, modal: the chosen customer's name and code ("" for one it does not
    // know), nothing when none was chosen. The till sets it on the ticket with the customer's
    // discount and price level.
    std::function<std::optional<std::pair<QString, QString>>()> Abre_Buscador_Clientes;
    // A new voucher for a return of `importe` (>= 0) to `cliente`, modal. On its accept it hands
    // the voucher to `graba`, which stores the ticket with it (no payment method) in one unit of
    // work and starts a new ticket. True when they were stored.
    std::function<bool(double importe, const QString& cliente, const Vales::Graba_Con_Vale& graba)> Abre_Vale;
    // The classic ticket window on ticket `Numero` of year `Ano` and series `Serie`.
    std::function<void(qint32 Numero, int Ano, const QString& Serie)> Abre_Clasico;
};

Ganchos_Tactil& Ganchos();

} // namespace Tactil
