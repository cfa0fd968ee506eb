#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The closing per payment method (frmCierreCont): one day's sales collected with one method,
// per tax rate, and the list of those documents, with the day's closing number, which it
// records per method (tables Numeros_Cierres and Maximos_Cierres of the yearly file, made when
// first needed). Amounts in whole cents.
namespace CierreCont {

struct Tasa {
    double Tasa = 0;
    qint64 Base = 0;
    qint64 Impuestos = 0;   // the VAT and the equivalence surcharge
    qint64 Total = 0;
    qint64 Recargo = 0;     // the surcharge's part of Impuestos
    double Tasa_Recargo = 0;
};

struct Documento {
    QString Concepto;   // type code, a blank and the number
    qint64 Importe = 0;
};

struct Resultado {
    bool ok = false;
    QString mensaje;
    QDate Fecha;
    std::vector<Tasa> Tasas;
    qint64 Total_Base = 0;
    qint64 Total_Impuestos = 0;
    qint64 Total = 0;   // the rates' totals: base plus taxes
    // What the documents' withholdings kept of that (their share of what the method took): the
    // rates' totals less it are the list's total.
    qint64 Retencion = 0;
    std::vector<Documento> Documentos;
    qint64 Total_Lista = 0;
    QString Numero;     // "?" when 0
    QDateTime Hora_Cierre;
};

// The method name of a payment text: without its leading state digit.
QString Nombre_Forma(const QString& Pago);

// Computes the closing of `Fecha` for method `FPago` and `Serie` (nullopt: every series) and,
// for today, records the number shown for the method, in one unit of work.
Resultado Calcula_Cierre_Contable(const QDate& Fecha, const QString& FPago, const std::optional<QString>& Serie);

// The number the closing shows: the day closing's of that date, for today before any the
// counter's current value, else 0.
qint32 Devuelve_Numero_Cierre(const QDate& Fecha);
// The number recorded for a method and date; for today without one, the one the user set for
// the method (Maximos_Cierres) or else the method's highest recorded, plus one; else 0.
qint32 Devuelve_Numero_Cierre_Ant(const QDate& Fecha, const QString& FPago);
// Records `Numero` as the method's closing number of today (nothing for another day).
bool Graba_Numero_Cierre(const QDate& Fecha, const QString& FPago, qint32 Numero);
// Records `Numero` as the number set for the method when it differs from the method's highest
// recorded one; only for today unless `Forzar`.
bool Graba_Maximo_Cierre(const QDate& Fecha, const QString& FPago, qint32 Numero, bool Forzar);

// The printout (lines ended by CR LF).
struct Cabecera_Ticket {
    QString Empresa;
    QString Datos;
    int Caracteres = 40;
    QString Fecha;   // the date box's text
    QString FPago;
    QString Numero;  // the number box's text
    QString Nombre_Impuesto;
};
QString Texto_Cierre_Contable(const Resultado& r, const Cabecera_Ticket& c);

} // namespace CierreCont
