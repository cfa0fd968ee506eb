#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The day closing (frmCierre2): for a date and a series (or every series), the articles sold,
// the day's cash and bank movements and, per bank and the cash box, the opening balance, the
// day's takings, the commission and the closing balance. Amounts are summed in whole cents.
// Computing today's closing is one unit of work: the day's closing number and the opening
// balances it stores commit together.
namespace Cierre2 {

// One sold article: quantity and amount with taxes of the documents "Total ventas" adds up.
struct Articulo {
    QString Codigo;
    QString Concepto;
    double Cantidad = 0;
    qint64 Centimos = 0;
};

struct Movimiento_Dia {
    QString Numero;    // the number, and a blank and the series when it has one
    QString Concepto;
    QString Banco;
    qint64 Centimos = 0;   // negative for money out
};

struct Saldo_Banco {
    QString Banco;
    qint64 Inicio = 0;
    qint64 Dia = 0;
    qint64 Comision = 0;
    qint64 Cierre = 0;
};

struct Resultado {
    bool ok = false;
    QString mensaje;   // why it could not be computed
    QDate Fecha;
    std::vector<Articulo> Articulos;
    // What the day's documents of the series took (Ventas_Dia: each sale once, at its payable, on
    // the day it was taken; delivery notes not collected left out with "Cierre albaranes").
    qint64 Total_Ventas = 0;
    std::vector<Movimiento_Dia> Movimientos;
    qint64 Total_Movimientos = 0;
    // Each bank, then "Pendiente" (what was not collected) and "Vales" (what vouchers paid) when
    // no bank holds them: the day column, less the movements, adds up to Total_Ventas.
    std::vector<Saldo_Banco> Bancos;
    qint64 Total_Saldos = 0;
    // Opening balance plus the day of the cash box ("CAJA" trimmed, any case), for the count,
    // less what methods that are not cash took while booked to it.
    qint64 Total_Caja = 0;
    // The day's closing number: digits, "?" for an earlier day without one, "" for a later day.
    QString Numero_Cierre;
    QDateTime Hora_Cierre;
    // Whether the active currency is the euro (the cash count is offered).
    bool Euro = false;
    // Yearly files that could not be read (their amounts are missing).
    QList<int> No_Leidos;
};

// "Todas" and then every series in name order (a Null series left out).
QStringList Llena_Series();

// Computes the closing of `Fecha` for `Serie` (nullopt: every series). For today it takes the
// day's closing number the first time (looked for again inside the unit of work, so that two
// tills share one) and stores the opening balances it works out, all committed together.
Resultado Cierre(const QDate& Fecha, const std::optional<QString>& Serie);

// The closing number of a date as the window shows it, without taking one.
QString Numero_Cierre(const QDate& Fecha);

// Whether a document still counts in a closing by its link (Ventas_Dia::Llevado): an invoice
// always, a ticket unless passed into an invoice, a delivery note unless passed into an invoice
// or a ticket; other types never.
bool Sin_Envio(const QString& NForm, const QString& Envio);

// Cadena1 followed by Cadena2 right-aligned so that both fill Longitud characters; when they
// are that long already, the plain join, nothing cut.
QString Estira_Segunda_Cadena(const QString& Cadena1, const QString& Cadena2, int Longitud);

// An amount in whole cents, rounded at the second decimal as it reads (0 beyond what cents hold).
qint64 Centimos(double Importe);
// The same for an amount typed within the money range (a movement, a closing's cash); nullopt
// for one outside it, as an old or damaged file may hold, so that no sum of them overflows.
std::optional<qint64> Centimos_En_Rango(double Importe);

// Amount texts of the closing: Grid1 and its total in the active currency's format, the others
// with two decimals and a point.
QString Texto_Importe_Articulo(qint64 Centimos);
QString Texto_Importe(qint64 Centimos);

// The opening balance of `Banco` on `Fecha` (the latest stored one on or before that day rolled
// forward by the bank sums), stored for that day when it was not, on the caller's connection
// ("Ventas.mdb" main, yearly files attached as needed) and unit of work. A yearly file that
// cannot be read is passed over and named in `No_Leidos`.
qint64 Saldo_Inicial(platform::Database& db, const QDate& Fecha, const QString& Banco,
                     QList<int>* No_Leidos = nullptr);

// The net money of `Banco` from `Desde` (included) to `Hasta` (excluded): its movements in less
// out and the sale documents paid into it (tickets and invoices, delivery notes with "Cobro
// total"; whole-document method after its state digit, else each split payment), of `Serie`
// only when given. In cents; a yearly file that cannot be read is passed over and named.
qint64 Suma_Movimientos(platform::Database& db, const QDate& Desde, const QDate& Hasta,
                        const QString& Banco, const std::optional<QString>& Serie = std::nullopt,
                        QList<int>* No_Leidos = nullptr);

// The commission of the bank on an amount: the last payment method of that bank with a
// commission decides (0 when none).
qint64 Devuelve_Comision(platform::Database& db, qint64 Importe, const QString& Banco);

// The closing ticket's text (lines ended by CR LF, the last one without).
struct Cabecera_Ticket {
    QString Empresa;
    QString Datos;   // lines each ended by CR LF
    int Caracteres = 40;
    QString Fecha;   // the date box's text
};
QString Texto_Cierre_Ticket(const Resultado& r, const Cabecera_Ticket& c);
// A closing ticket's title in lines of `W` characters joined by CR LF: "CIERRE DEL DIA <date>",
// followed by "; hh:mm" of `Hora_Cierre` for a closing made on `Dia`; a date and its time stay on
// one line, under "CIERRE DEL DIA" when the whole does not fit (`W` below 1: no limit).
QString Titulo_Cierre(const QString& Fecha, const QDate& Dia, const QDateTime& Hora_Cierre, int W);

// The message for unreadable yearly files ("" when none).
QString Aviso_No_Leidos(const QList<int>& anos);

} // namespace Cierre2
