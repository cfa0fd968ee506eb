#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Database;
}

// The rules both payment windows (the desk one and the touch one) follow: the rows of payment
// methods, amounts in whole cents of the active currency, the change and the split of the rows
// into the three payment slots of a document.
namespace Cobro {

inline const QString kFormaVale = QStringLiteral("Vale");

// The method a sale is stored under: a return refunded by the voucher it issues is taken under
// the voucher's, whatever its method box said (at the till and at the desk alike).
inline QString Forma_Con_Vale_Emitido(bool Vale_Emitido, const QString& Forma)
{
    return Vale_Emitido ? kFormaVale : Forma;
}

// The rows in order (row 1 first): the methods of table FPago in the table's order, then "Vale";
// the first whose bank is the cash box ("CAJA" or "CONTADO") moved to row 1. Fila_Efectivo is
// the row notes and coins go to: the "EFECTIVO" row, else row 1.
struct Formas_Pago {
    std::vector<QString> Nombres;
    int Fila_Efectivo = 1;
};
Formas_Pago Carga_Formas_Pago();
Formas_Pago Carga_Formas_Pago(platform::Database& db);

// Decimals of the active currency's totals (2 when the currency settings cannot be read).
int Decimales_Totales();
// The amount of a text in cents: its number as typed (Basico::Numero_Tecleado, 0 when none)
// rounded to `decimales` decimals, halves away from zero.
qint64 Centimos(const QString& texto, int decimales);
// Cents as the windows show them ("12.50").
QString Texto_Centimos(qint64 centimos);
// The message for the first payment box that holds text that is no number (named by its
// payment method), nullopt when every box is empty or a number.
std::optional<QString> Importe_No_Numerico(const std::vector<QString>& nombres, const std::vector<QString>& textos);

// The same, then the first row outside the money range (from 0 when `desdeCero`, else either
// way), with the range's message.
std::optional<QString> Importe_No_Valido(const std::vector<QString>& nombres, const std::vector<QString>& textos,
                                         bool desdeCero);

inline const QString kMsgCobroBajo = QStringLiteral("El importe que se cobra está por debajo del total.");
inline const QString kMsgCobroDevolucion = QStringLiteral("Se ha de indicar exactamente el importe a devolver.");
inline const QString kMsgCobroPendiente =
    QStringLiteral("El importe pendiente (%1) no puede superar lo que queda por cobrar (%2).");

// The rows typed against the total (`total` as its box shows it), as both payment windows check
// them. A return (total below 0) pays out: a positive row is turned negative in `textos`, and the
// rows must give back exactly the amount. A sale's rows must reach the total, what is left owed
// going in the "Pendiente" row (never more than the other rows leave unpaid). Every row and
// their sum within the money range. The message of the first rule broken, else nullopt.
std::optional<QString> Importes_Correctos(const std::vector<QString>& nombres, std::vector<QString>& textos,
                                          const QString& total, int decimales);

// What the change label and its caption show.
struct Cambio {
    QString Rotulo;    // "Faltan:" or "Cambio:"
    QString Importe;   // the amount missing or to give back; empty for a refund fully met
    bool Falta = false;
    qint64 Diferencia = 0;   // paid less total, in cents
};
Cambio Calcula_Cambio(const std::vector<QString>& textos, const QString& total, int decimales);

// Amounts by method (in order, none zero) as a document's three slots and method text, the way
// the record reads them back (Ventas_Dia::Reparte_Pagos: the slots less the change, which goes out
// in cash, and what they leave short of the payable under the document's method). Up to three
// fill the slots; the method text is the single name or "Mixto". A fourth is the document's
// method when it is the cash method `Efectivo` (the change comes off it as off cash), or any
// other that takes money when they add up to `Total` exactly; "Pendiente" and a voucher are read
// from a slot only. nullopt when they do not fit.
struct Huecos {
    std::array<QString, 3> FPago;
    std::array<double, 3> IPago{0, 0, 0};
    QString Metodo;
};
std::optional<Huecos> Encaja_Huecos(const std::vector<std::pair<QString, qint64>>& Partes, qint64 Total, const QString& Efectivo);

// The rows with an amount, in order, into the three slots (amount handed over, change
// included); the method text is the single name or "Mixto". Rows past the third are counted in
// Usados and Entregado; given the payable `Total` (in cents) and the cash method, four rows are
// stored as Encaja_Huecos fits them (Cabe), else a row past the third fills no slot.
struct Reparto {
    std::array<QString, 3> FPago;
    std::array<double, 3> IPago{0, 0, 0};
    QString Metodo;
    qint64 Entregado = 0;
    int Usados = 0;
    bool Cabe = true;   // every row is stored
};
Reparto Reparte(const std::vector<QString>& nombres, const std::vector<QString>& textos, const QString& Metodo_Inicial,
                int decimales, std::optional<qint64> Total = std::nullopt, const QString& Efectivo = {});

// The row of `Nombres` (a payment window's methods) named `Forma`, blanks and case aside.
std::optional<size_t> Fila(const std::vector<QString>& Nombres, const QString& Forma);

// The rows, in cents by row of `Nombres`, a payment window proposes for a stored document that
// shows apart what it took or gave before (`Antes`, by row) and asks `Debido` now: what it leaves
// owed on account as stored (`Pendiente_Guardado`) first, kept within what is owed now; the rest
// to the voucher its return gave, when it gave one; else what is owed beyond it on account for a
// customer who may owe (`Puede_Deber`); else in the cash row `Efectivo`, which gives back too.
std::vector<qint64> Propuestos_Guardado(const std::vector<QString>& Nombres, const std::vector<qint64>& Antes, qint64 Debido,
                                        qint64 Pendiente_Guardado, bool Puede_Deber, const QString& Efectivo);

} // namespace Cobro
