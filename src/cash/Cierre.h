#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The simple cash closing (frmCierre, no menu opens it): a day's row of table Cierre of the
// date's yearly file (Cant_Ini, Cant_Fin -1 while open), the cash invoices and the movements of
// the day, and the cash left in the box stored once ("Cierre.ini" rewritten after the commit).
// Amounts in whole cents of the active currency.
namespace Cierre {

struct Fila {
    QString Numero;
    QString Texto;   // customer or concept
    qint64 Importe = 0;
};

struct Calculo {
    bool ok = false;
    QString mensaje;
    qint64 Inicio = 0;
    std::optional<qint64> Fin;   // the stored closing, when the day is closed
    std::vector<Fila> Facturas;
    qint64 Total_Facturas = 0;
    // The day's movements, then what payments on account took by methods that are not cash while
    // booked to the box (a card), taken off: not in the drawer.
    std::vector<Fila> Movimientos;
    qint64 Total_Movimientos = 0;
    qint64 Total_Cierre = 0;
};

// The figures of `Fecha` ("No puedo realizarse el cierre solicitado." when its row is missing).
Calculo Calcula_Cierre(const QDate& Fecha);

// What a till is told when another one stored the day's closing first.
inline const QString kMsgCierreYaGrabado = QStringLiteral("El cierre de este día ya ha sido grabado.");

// Stores the cash left after today's closing: only while the day is open, so that of two tills
// one stores it and the other is told kMsgCierreYaGrabado. Refuses a
// negative amount. Gives the message to show, "" when stored (or `Fecha` is not today).
QString Graba_Cierre_Caja(const QDate& Fecha, qint64 Fin);

} // namespace Cierre
