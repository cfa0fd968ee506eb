#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// A customer's balance read from its sources: what is owed on the documents that hold their
// sales now (those not passed on to another document, Universal::Lee_Enlace; a receipt's mark
// leaves the debt where it is) and the payments on account of the yearly files.
namespace Clientes {

// What a document of `Tipo` leaves owed: its payment rows under "Pendiente" (any letter case);
// with no payment row filled, its whole total when its payment was not taken (Ventas_Dia::Cobrado:
// "Pendiente", or a state digit "0" on a document that is not a ticket), as the day's figures read
// it. The saves move the balance by it and the balance detail lists it.
double Importe_Debido(const QString& Tipo, const QString& Pago, const std::array<QString, 3>& FPago,
                      const std::array<double, 3>& IPago, double Total);
// The header column of a sale document keeping the part of what it leaves owed that the
// customer's stored balance (Clientes.Saldo) does not hold: the version before moved it only by
// the "Pendiente" rows its desk stored, so a document its desk left owed with no row filled is
// owed (the balance detail lists it) but was never added. Null (0) on what this version saves new;
// the saves move the stored balance by what it holds of a document, its debt less this part.
inline const QString kColumna_Fuera = QStringLiteral("SaldoFuera");
// What the version before left out of the stored balance of a document it stored so: its whole
// debt (Importe_Debido) when no payment row is filled, but for a ticket stored taken (state "1"),
// whose till added a "Pendiente" method whole.
double Fuera_Del_Saldo(const QString& Tipo, const QString& Pago, const std::array<QString, 3>& FPago,
                       const std::array<double, 3>& IPago, double Total);
// What of a document's part `Fuera` stays out once it leaves `Debido` owed (of the same sign,
// never more than the debt): what is paid comes off what the stored balance holds first.
double Fuera_Tras(double Fuera, double Debido);
// The column added to the header table `Tabla` of the file under `Esquema` when missing.
bool Asegura_Columna_Fuera(platform::Database& db, const QString& Esquema, const QString& Tabla);
// What document header `Tabla` of the file under `Esquema` keeps out of the stored balance for
// document `Numero` of series `Serie` (0 without the column); nullopt when unread.
std::optional<double> Lee_Fuera(platform::Database& db, const QString& Esquema, const QString& Tabla, qint64 Numero,
                                const QString& Serie);

// The documents the balance reads debts from ("Ticket", "Alb", "Fact"). A sale passed on into one
// of them leaves its debt there; passed into any other (a quote, a repair, a receipt) it keeps it.
bool Lleva_Deuda(const QString& Tipo);
// Whether a header of `Tipo` passed its debt on through its link (Envio, Universal::Lee_Enlace):
// a credit note (a document of the same type made from it) takes none of its debt.
bool Deuda_Pasada(const QString& Tipo, const QString& Envio);

// The documents that hold sales passed into them and no debt (quotes, repair orders) of each
// year's file, by type, number and series (lower case): "tipo\x1fnumero\x1fserie", with their
// links; those passed on into one that holds debts, at any depth.
struct Titulares_Deuda {
    QHash<int, QHash<QString, QString>> enlaces;
    QHash<int, QSet<QString>> pasados;
};
// Read from every year file there is; nullopt when one could not be read.
std::optional<Titulares_Deuda> Lee_Titulares_Deuda();
// Whether a header of `Tipo` of year `Ano` and series `Serie` left its debt to another document:
// passed into one that holds debts (Deuda_Pasada), or into a quote or a repair order passed on
// into one (at any depth).
bool Deuda_Llevada(const Titulares_Deuda& t, const QString& Tipo, int Ano, const QString& Serie, const QString& Envio);

// Whether `Cliente` can owe what a sale leaves "Pendiente": a customer of the customer file (by
// name), whose balance and the debtors list hold the debt; a name no customer has (the default
// cash customer "VENTAS CONTADO" of a new shop, or none) cannot. nullopt when it could not be read.
std::optional<bool> Puede_Deber(platform::Database& db, const QString& Cliente);
// The message refusing a "Pendiente" part of a sale to `Cliente`.
QString Mensaje_Pendiente_Sin_Cliente(const QString& Cliente);
// The rule every save of a sale follows for what it leaves owed (`Debido`, Importe_Debido or the
// till's "Pendiente" rows), however it came to be owed (a "Pendiente" row, the method
// "Pendiente", or not collected; below 0, owed to the customer): empty when nothing is owed or
// `Cliente` can owe it (Puede_Deber),
// Mensaje_Pendiente_Sin_Cliente else; nullopt when the customer file could not be read.
std::optional<QString> Rechazo_Deuda(platform::Database& db, const QString& Cliente, double Debido);

// One row of the balance detail: date "dd/mm/yyyy", what it is, the amount as shown, and
// whether it is a pending document (drawn in red).
struct Linea_Saldo {
    QString fecha;
    QString concepto;
    QString importe;
    bool documento = false;
};

struct Detalle_Saldo {
    std::vector<Linea_Saldo> lineas;
    double total = 0;        // payments positive, pending documents negative
    QString total_texto;     // the total formatted for the active currency
    bool completo = true;    // every existing source could be read
    QStringList no_leidos;   // the year files that could not be read
    bool grabado = false;    // the balance was written back
    QString diferencia;      // why the stored balance was kept (Mensaje_Diferencia), "" when none
    qint64 fila = 0;         // the customer read (Dueno_Fila for its code), 0 when none
    double ajeno = 0;        // what the rows of its name leave owed to the other customers of that name
};

// Lists what the customer owes on its tickets, delivery notes and invoices (Importe_Debido, on
// the active currency's total column) and payments on account of every yearly database, without
// writing anything. The customer is the one of `nombre` Dueno_Fila gives for `codigo` (none when
// no customer of that name has the code): of two customers of one name each reads the rows its
// own (by the code they carry; what names only the name, the first's), and a deleted customer's
// nobody's. A name no customer has reads every row of it.
Detalle_Saldo Lee_Saldo(const QString& nombre, const QString& codigo = QString());
// Lee_Saldo, then writes the total with its sign turned as the customer's balance; only when
// every file and table that exists was read whole, and never below the stored balance by more
// than the rows of its name leave to another customer of that name (`ajeno`): what the sources
// do not account for is kept and named in `diferencia`.
Detalle_Saldo Calcula_Saldo(const QString& nombre, const QString& codigo = QString());
// "El saldo guardado de «Ana Ruiz» (10.00) es 10.00 mayor que lo que suman sus documentos y
// entregas (0.00): no se ha cambiado."
QString Mensaje_Diferencia(const QString& nombre, double guardado, double leido);

// Puts the balance detail's reading of what a customer owes on its documents into the customer
// card's deletion (Clientes::Lector_Deuda, masters/Clientes_datos.h). The start installs it.
void Instala_Lector_Deuda();

} // namespace Clientes
