#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Vouchers (table Vales of the yearly files: ID, Numero, Fecha and FEfecto "yyyymmdd", Cliente,
// Importe, CodCli): issued by the voucher window or inside the save of a sale with returned goods,
// changed, deleted and listed. A voucher is a bearer credit: its customer is a free text.
namespace Vales {

inline const QString kMsgValeNoGrabado = QStringLiteral("No se pudo guardar el vale. No se ha guardado nada.");
inline const QString kMsgValeNoBorrado = QStringLiteral("No se pudo eliminar el vale. No se ha borrado nada.");
inline const QString kMsgSinPermiso = QStringLiteral("No tiene permiso para realizar esta operación.");

// A stored voucher as read.
struct Vale {
    qint32 ID = -1;
    qint32 Numero = 0;
    QString Fecha;       // "yyyymmdd"
    QString Cliente;
    double Importe = 0;
    QString FEfecto;     // "yyyymmdd", "" while not redeemed
    QString CodCli;      // the code of its customer, "" none (or a file without the column)
};

// A voucher to store: new (ID -1) or the row of that ID.
struct Vale_Nuevo {
    QDate Fecha;
    QString Cliente;
    double Importe = 0;
    // The number typed; nullopt takes the next number of the counter "Vales" in the write.
    std::optional<qint32> Numero;
    QDate FEfecto;       // invalid: not redeemed
    // The code of the customer chosen ("" none): the voucher keeps the code of the customer of
    // its name, this one first.
    QString CodCli;
};

// The voucher `v` issued with a sale, given to the sale's customer where it names the customer the
// window showed (`mostrado`): that customer's, by its code, under the name it bears now.
Vale_Nuevo Vale_Del_Cliente(Vale_Nuevo v, const QString& mostrado, const QString& nombre, const QString& codigo);

// Where a voucher was stored: its row in the file of year `Ano`.
struct Vale_Grabado {
    qint32 ID = 0;
    qint32 Numero = 0;
    int Ano = 0;
};

// The save of a sale that issues a voucher: it stores the voucher in its own unit of work and
// answers where, or nothing when it failed (having told the seller why).
using Graba_Con_Vale = std::function<std::optional<Vale_Grabado>(const Vale_Nuevo&)>;

// The highest ID of the table of the attached file `esquema` plus one (1 for none).
std::optional<qint32> Devuelve_Siguiente_ID(platform::Database& db, const QString& esquema);

// Adds a new voucher to the yearly file attached as `esquema` (of year `ano`) inside the
// caller's unit of work: ID and number (unless typed) taken there, the counter raised to a
// typed number. nullopt when it could not be written.
std::optional<Vale_Grabado> Emite_Vale(platform::Database& db, const QString& esquema, int ano, const Vale_Nuevo& v);

// The change records of a stored voucher, to run after the commit.
void Registra_Vale(const Vale_Grabado& v);

struct Resultado {
    bool ok = false;
    QString error;
    Vale_Grabado vale;
};

// Stores voucher `ID` (-1: a new one) in the file of year `Ano`, one unit of work; needs
// right 1, and right 10 for a stored one. A stored ID that is gone is stored as a new one,
// unless the window read it (`Leido`, the voucher as shown): then a voucher deleted or changed
// meanwhile (redeemed at a till) is refused naming it (Mensaje_Vale_Cambiado), and the
// redemption date is written only when the window's differs from the one it read.
Resultado Graba_Vale(int Ano, qint32 ID, const Vale_Nuevo& v, const std::optional<Vale>& Leido = std::nullopt);
// Deletes voucher `ID` of year `Ano` (right 10); with `Leido`, only while it is still what the
// window read.
Resultado Elimina_Vale(int Ano, qint32 ID, const std::optional<Vale>& Leido = std::nullopt);
// "El vale 3 se ha eliminado desde que lo abrió: no se ha guardado." for a voucher gone, else
// "El vale 3 ha cambiado desde que lo abrió (canjeado el 15/05/2025): no se ha guardado. Vuelva a
// abrirlo." naming what changed; a refused deletion (`Borrado`) says "no se ha eliminado".
QString Mensaje_Vale_Cambiado(const Vale& Leido, const std::optional<Vale>& Guardado, bool Borrado = false);

// The voucher of that ID in the file of year `Ano`; nullopt when it is not there or unreadable.
std::optional<Vale> Lee_Vale(int Ano, qint32 ID);
// The ID of the first voucher with that number in the file of year `Ano`.
std::optional<qint32> Localiza_Vale(int Ano, qint32 Numero);
// The number proposed for a new voucher: the counter plus one (past the highest number a voucher
// takes when the counter is at it: the check names that bound).
qint64 Devuelve_Numero_Nuevo();

// The voucher window's checks, in order; the message and the box that takes the focus.
struct Fallo {
    QString mensaje;
    QString control;   // "cmbCliente", "txtFecha", "txtImporte"
};
// The voucher of the boxes: number (whole digits only), issue date and redemption date
// "dd/mm/yyyy", amount as typed (decimal comma; from 0,01 to 999.999,99).
struct Cajas {
    QString Numero, Fecha, Cliente, Importe, FEfecto;
};
std::optional<Fallo> Valida_Vale(const Cajas& c);
// The boxes as a voucher to store; call after Valida_Vale. A number equal to `propuesto` is
// left to the counter.
Vale_Nuevo Desde_Cajas(const Cajas& c, std::optional<qint64> propuesto);

// A search over the yearly files of the issue range.
struct Filtro {
    QDate Desde, Hasta;              // issue dates, both included
    QDate Desde_Rec, Hasta_Rec;      // redemption dates; invalid: no limit
    QString Cliente;                 // part of the customer's name
    bool Solo_Pendientes = false;    // only those not redeemed
};
struct Fila {
    Vale vale;
    int Ano = 0;                     // the file the row was read from
};
struct Lista {
    std::vector<Fila> filas;
    double Total = 0;                // the amounts as listed, added
    QStringList No_Leidos;           // files that could not be read
};
// Each year's file in ascending order, its rows newest first and by number.
Lista Busca_Vales(const Filtro& f);

} // namespace Vales
