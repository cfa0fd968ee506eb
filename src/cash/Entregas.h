#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Payments on account (table Entregas_Saldo of the yearly databases): reading, checking and
// saving one entry with its balance change and its cash movement.
namespace Entregas {

// An entry as its window shows it: date "dd/mm/yyyy", amount as typed; the customer by the code
// chosen ("" for a name typed: the first customer of that name).
struct Entrega {
    QString cliente;
    QString fecha;
    QString fpago;
    QString importe;
    QString codigo;
};

// The entry being edited: its ID (-1 new), the year of its file and the values it was shown with.
struct Estado {
    qint32 id = -1;
    int ano = 0;
    Entrega anterior;
};

// Reads entry `id` of the file of year `ano`; nullopt when it has no row (a new entry then).
std::optional<Entrega> Lee_Entrega(qint32 id, int ano);

// The amount of an amount box read strictly ("12,50" is 12.5), rounded to the cent; nullopt
// when it is no number or not from 0,01 to 999.999,99.
std::optional<double> Valor_Importe(const QString& texto);

// A payment on account is money handed over: the methods it takes are those that take money,
// not "Pendiente" (by its name or its bank). The message a save refusing one gives.
bool Forma_Admitida(const QString& forma, const QString& banco);
extern const QString kMsgFormaSinDinero;
// The payment methods the window offers: those Forma_Admitida takes, in table order.
QStringList Formas_Entrega();

// A check that failed: its message and the box that gets the focus.
struct Fallo {
    QString mensaje;
    QString control;   // "txtImporte", "cmbClientes", "txtFecha", "cmbFPago"
};
std::optional<Fallo> Valida_Entrega(const Entrega& e);

// "Entrega de <amount> <symbol> realizada por <customer>".
QString Concepto(double importe, const QString& cliente);

// The customers the window offers, by name and code, and how each is listed: its name, or, when
// another customer has that name too, "Ana Ruiz (50)" (Texto_Cliente), so two of one name are
// told apart.
struct Cliente_Lista {
    QString codigo;
    QString nombre;
    QString texto;
};
std::vector<Cliente_Lista> Clientes_Entrega();
QString Texto_Cliente(const QString& nombre, const QString& codigo);

// %1: the customer's name as chosen.
inline const QString kMsgClienteEliminado =
    QStringLiteral("El cliente «%1» se ha eliminado desde que lo eligió: no se ha guardado la entrega.");
inline const QString kMsgClienteDesconocido =
    QStringLiteral("«%1» no está en la ficha de clientes: no se ha guardado la entrega. Elija un cliente de la lista.");

// Saves the entry, its balance change and its cash movement in one unit of work; the change
// files follow the commit. The customer is the one of the code chosen, under the name it bears at
// the save (renamed meanwhile, the entry follows it; deleted, it is refused,
// kMsgClienteEliminado); a name alone is the first customer of that name, none refused
// (kMsgClienteDesconocido). The entry keeps the customer's code. A new entry goes into the current year's file. The balance of the
// customer it had loses the earlier amount back and the customer it has now is lowered by the
// new one; the cash gets an income movement of the difference in the file of the entry's date.
// nullopt when saved, else the message to show (nothing written, also for an amount that is
// no number).
std::optional<QString> Graba_Entrega(const Estado& estado, const Entrega& e);

// The text of the printed proof, every line ended by CR LF: the company name, its data lines,
// an empty line, "Fecha: <date>" (none for an empty date), "Entrega de <amount> <symbol of
// currency 1>", "realizada por <customer>" and, when known, "Saldo pendiente: <balance>" (what
// the customer still owes after it; below zero what is in the customer's favour). The printout
// keeps each line to the ticket's width.
QString Texto_Justificante(const QString& empresa, const QString& datos, const QString& importe, const QString& cliente,
                           const QString& fecha = QString(), std::optional<double> saldo = std::nullopt);

// The customer's balance once this entry is saved (a stored entry of the same customer counted
// once): the stored balance less the amount typed. nullopt for an amount that is no number or a
// customer not on file.
std::optional<double> Saldo_Tras_Entrega(const Estado& estado, const Entrega& e);

// Prints the proof of the entry as the window holds it, with the company heading of the ticket
// settings, on the ticket printer of the default series. False with the reason when it could
// not be printed or the amount is no number.
bool Imprime_Justificante(const Estado& estado, const Entrega& e, QString* error = nullptr);

} // namespace Entregas
