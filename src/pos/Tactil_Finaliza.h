#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

#include "sales/Cobro_Reglas.h"
#include "pos/Tactil.h"

namespace platform {
class Database;
}

// The touch payment window's work without the window: its rows of payment methods, the amounts
// and the change in whole cents, and the finishing of the sale.
namespace cobroTactil {

inline const QString kMsgMasDeTresPagos =
    QStringLiteral("Un ticket admite como máximo tres formas de pago. Deje sin importe las que sobren.");

// The rows, the cents and the change follow the rules of both payment windows.
using Cobro::kFormaVale;
using Cobro::Formas_Pago;
using Cobro::Carga_Formas_Pago;
using Cobro::Decimales_Totales;
using Cobro::Centimos;
using Cobro::Texto_Centimos;
using Cobro::Cambio;
using Cobro::Calcula_Cambio;

// The text a row opens with: the stored amount of the payment of that method (FPago1, then 2,
// then 3) in the currency's final format, else empty.
QString Texto_Inicial(const Pagos& pagos, const QString& Nombre_Forma);
// The text a row of the ticket's window opens with: Texto_Inicial; for a stored ticket whose
// earlier payment is shown apart (Tomado_Antes), what changes hands now as Cobro::Propuestos_Guardado
// proposes it (its voucher's row for a return given as a voucher: the voucher follows it); a stored
// return given as a voucher the record does not follow (on the voucher's method, no slot holding
// an amount) opens its voucher's row on its payable now.
QString Texto_Propuesto(const Tactil::Ticket& t, const QString& Nombre_Forma);

// What a stored ticket the record of money taken follows took or gave before, in cents by row of
// `Nombres`, and what changes hands now: its payment window shows the first apart and asks the
// second. None for a new ticket, or one that took nothing yet by the rows' methods (held, left
// owed, or unknown to the record): the whole payable is asked on its stored rows.
struct Antes {
    bool Aparte = false;          // shown apart
    std::vector<qint64> Tomado;   // by row
    qint64 Total = 0;             // the payable
    qint64 Debido = 0;            // what changes hands now
};
Antes Tomado_Antes(const Tactil::Ticket& t, const std::vector<QString>& Nombres);
// What the window asks: what changes hands now when shown apart, else the payable's text.
QString Total_Pedido(const Tactil::Ticket& t, const Antes& a);
// The window's line of it ("Cobrado antes: -6.05 de -4.84. A cobrar: 1.21"); "" when none.
QString Texto_Tomado(const Antes& a);

// A note or coin of `centimos` added to a row's amount.
QString Suma_Efectivo(const QString& texto, qint64 centimos, int decimales);
// A key of the number pad on a row's text: 0-9 a digit, 10 the point, 11 empties it.
QString Pulsa_Numero(const QString& texto, int k);

// The rows turned into the ticket's payments: the rows with an amount in order, the method text
// their single name or "Mixto", and the amount handed over. More than three rows with an amount
// are refused (error set).
struct Reparto {
    Pagos pagos;
    QString Metodo;
    qint64 Entregado = 0;
    QString error;
};
Reparto Reparte_Pagos(const std::vector<QString>& nombres, const std::vector<QString>& textos, const QString& Metodo_Inicial,
                      int decimales);

// Clears the pole display of a series: two lines of five blanks on its port, at 9600,n,8,1 on
// a serial port. Only a port name is written to (a data file never); true when there was
// nothing to do or the lines went out.
bool Limpia_Visor(const QString& Serie);

// What the seller chose in the window.
struct Opciones {
    bool Imprimir = true;
    QString Copias = QStringLiteral("1");
    bool Desglose = false;
    bool Regalo = false;
    bool Cajon = false;          // chCajon: open the drawer when the window appears (written)
    bool Cajon_Abierto = false;  // the drawer did open when the window appeared
    QString Dependiente;
    // A stored ticket's earlier payment its window shows apart (Tomado_Antes): the rows hold what
    // changes hands now, and it joins them. Unset, or not shown apart: the rows are the whole payment.
    std::optional<Antes> Tomado;
};

// The steps that reach the devices, given by the window (and by tests).
struct Pasos {
    // False when the copy was not printed, `error` saying why (it tells the user nothing).
    std::function<bool(Tactil::Ticket& t, double Entregado, bool Totales, QString* error)> Imprime;
    std::function<void()> Corta;      // paper cut of the empty series
    std::function<void()> Cede;       // between copies
    std::function<void()> Abre_Cajon; // drawer of the default series, after the sale
    // Whether that opening is logged: the sale's save then writes the log row in its own unit of
    // work, and Abre_Cajon only opens the drawer.
    std::function<bool()> Cajon_Registrado;
};
// The device steps of the program (the printing must still be given).
Pasos Pasos_Defecto();

struct Fin {
    bool ok = false;
    QString error;
    std::vector<QString> Textos;   // the rows as checked (a return's turned negative)
};

// Finishes the sale: rows checked by the desk's rules (Cobro::Importes_Correctos: a sale's rows
// reach the total, what is left owed in "Pendiente"; a return's give back exactly its amount;
// no more than three payments), number checked, seller set,
// display cleared, print options written, payments set on the ticket, the ticket saved with its
// voucher, then copies and gift ticket printed as stored (each followed by a cut), a new ticket,
// the drawer (unless it opened with the window: Cajon_Abierto) and the drawer option written.
// The first copy that fails ends the printing with one message naming what was not printed. A
// failed save changes nothing more: nothing printed, the payments as before, no new ticket, no
// drawer, no drawer option.
Fin Finaliza_Venta(Tactil::Ticket& t, const std::vector<QString>& nombres, const std::vector<QString>& textos,
                   const Opciones& o, const Pasos& pasos);

} // namespace cobroTactil
