#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "sales/Ventas_Dia.h"

namespace platform {
class Database;
class Query;
}

// The record of what each day sold and took ("Cobros" of "Ventas.mdb"): every save that sells,
// takes or gives back money writes here, in its own unit of work, what changed: the sale (its
// payable) and each payment part (method, bank, collected or owed), on the day it happens, for
// the document that made it. The day's figures are read from it (Ventas_Dia::Lee), never worked
// out from headers and links.
//
// A document passed on (converted, grouped) hands its sale to the one it went into: they form
// one sale ("Cobros_Pasos" keeps which went into which). A save states the sale's payable and,
// when it states how it is paid (the till, the payment window, a change of the payment, a new
// document), its payment; what differs from what the sale recorded so far is written on the
// day of the save (the document's own date when it is new). Earlier days never change.
namespace Cobros_Registro {

inline const QString kTabla = QStringLiteral("Cobros");
inline const QString kTablaPasos = QStringLiteral("Cobros_Pasos");
inline const QString kTablaBorrados = QStringLiteral("Cobros_Borrados");
// A deleted document's rows keep its series followed by this mark and a number of their own.
inline constexpr QChar kMarcaBorrado = QChar(0x1f);
// The series a row of the record names (a deleted document's without its mark).
QString Serie_Guardada(const QString& Serie);
// The record's type of a payment on account (no sale: the day readers leave it out).
inline const QString kTipoEntrega = QStringLiteral("Entrega");

// A document: its yearly file, type ("Ticket", "Alb", "Fact"), number and series ("" for none).
struct Clave {
    int Ano = 0;
    QString Tipo;
    qint64 Numero = 0;
    QString Serie;
};

// Whether documents of the type are sales (tickets, delivery notes, invoices).
bool Es_Venta(const QString& Tipo);
// Whether a document of the type can hold a sale passed into it: a sale, or a quote or a repair
// order, which keeps it until the document made from it sells it.
bool Lleva_Ventas(const QString& Tipo);

// What a save states of a sale document.
struct Venta {
    Clave Doc;
    QDate Fecha;                        // the document's date: the day of a new sale
    QString Hora;                       // "hh:mm" ("" now)
    QString Cliente;
    qint64 Centimos = 0;                // its payable
    std::vector<Ventas_Dia::Parte> Pagos;   // its payment, adding up to the payable
    // The save states how it is paid; else only a change of the payable is written, under
    // `Diferencia` (the part the document's payment names, taken when it says paid), owed when unset.
    bool Cobro = true;
    std::optional<Ventas_Dia::Parte> Diferencia;
    // The stored document's date before this save: re-dated, what it recorded on that day moves
    // to its new date, as a new document dated there would record it.
    std::optional<QDate> Fecha_Antes;
    // Documents passed into it by this save: their sales become this one's. A source whose
    // sale has the other sign (a credit note made from an invoice) stays a sale of its own.
    std::vector<Clave> Origenes;
};

// The payment parts of a document as stored: its payment text, slots (method, amount handed
// over) and payable; the change goes out of the drawer in cash (Ventas_Dia::Reparte_Pagos), and
// into `Cambio` when given.
std::vector<Ventas_Dia::Parte> Pagos(platform::Database& db, const QString& Tipo, const QString& Pago,
                                     const std::vector<std::pair<QString, double>>& Huecos, double A_Pagar,
                                     qint64* Cambio = nullptr);

// What such a payment gives or takes by voucher (its parts of the voucher's method or bank), in
// cents: below 0 for a return refunded by the voucher it issued.
qint64 Parte_Vale(platform::Database& db, const QString& Tipo, const QString& Pago,
                  const std::vector<std::pair<QString, double>>& Huecos, double A_Pagar);

// A stored document the record does not know yet (stored before it, or by another program) gets
// the rows its own day read of it so far, before a save changes or deletes it: what the save
// changes then lands on the day of the save. Call before the document's rows are rewritten.
bool Siembra(platform::Database& db, const Clave& Doc);
// Writes what the save changes, on the caller's connection ("Ventas.mdb" main) and unit of work.
bool Registra(platform::Database& db, const Venta& v);
// After the save wrote the document's lines (on the same connection and unit of work): what they
// changed of a document followed line by line (sales/Cobros_Lineas.h) is the day's; `Fecha_Antes`,
// the stored date before the save, when it re-dated it to `Fecha`; none for a new document, which
// is followed from then on, from `Escrito` when given (what the save wrote, Ventas_Dia::Lee_Escrito)
// without reading its lines back; a new credit note from `Abono_De`, its source, gives back what
// that source's sales booked when it gives back the whole of it (Cobros_Lineas::Completa).
bool Registra_Lineas(platform::Database& db, const Clave& Doc, const std::optional<QDate>& Fecha_Antes, const QDate& Fecha,
                     const std::optional<Ventas_Dia::Documento>& Escrito = std::nullopt,
                     const std::optional<Clave>& Abono_De = std::nullopt);
// The invoice whose sale `Doc` holds (itself, or an invoice passed into it at any depth), if any:
// such a sale is never invoiced again.
std::optional<Clave> Factura_Llevada(platform::Database& db, const Clave& Doc);
// The invoice holding the sale of `Doc` now: the one it was passed into at any depth, through
// quotes and delivery notes alike; nullopt when none (or the record cannot tell).
std::optional<Clave> Factura_Titular(platform::Database& db, const Clave& Doc);
// What the sales of `Docs` (each with those passed into it) took so far, by method: collected
// parts only, in the order first met. nullopt when the record could not be read.
std::optional<std::vector<Ventas_Dia::Parte>> Tomado(platform::Database& db, const std::vector<Clave>& Docs);
// Whether the record follows the sale of `Doc` (it has rows of it, or a sale passed into it).
bool Conocido(platform::Database& db, const Clave& Doc);
// What was taken before for a document, as its payment window shows it apart from what is owed
// now at the payable `A_Pagar` (cents), by method: for the stored `Doc`, all its sale took so far,
// its own and what the sales passed into it took (Tomado: net of the change given, a part below 0
// kept), whatever the payable is now (what it passes goes back); for one not stored yet, what its
// sources `Origenes` took (Tomado, the change they gave kept below 0), none when it nets to 0 or
// less or to more than the payable (asked whole:
// what goes back is the change). nullopt when the record could not be read.
std::optional<std::vector<Ventas_Dia::Parte>> Tomado_Antes(platform::Database& db, const std::optional<Clave>& Doc,
                                                           const std::vector<Clave>& Origenes, qint64 A_Pagar);
// A part of a debt: the customer holding it (its name, and the code its document carries; ""
// when it names only the name) and the cents.
struct Deuda {
    QString Cliente;
    QString Codigo;
    qint64 Centimos = 0;
    double Fuera = 0;   // of it, what that customer's stored balance never held (Clientes::kColumna_Fuera)
    bool operator==(const Deuda&) const = default;
};
// What the sales passed into `Doc` (each with those passed into it) left owed, by the customer
// holding each debt now (that of the highest sale under `Doc` holding it, by its code among
// customers of one name), in the active currency: the debt a quote holding them hands on to the
// document made from it, with what the stored balance never held of it (each sale's mark, as far
// as that sale still owes: Clientes::Fuera_Tras). nullopt when the record could not be read.
std::optional<std::vector<Deuda>> Debido(platform::Database& db, const Clave& Doc);
// A stored document moved to another number, series or year: its records follow it.
bool Mueve(platform::Database& db, const Clave& Antes, const Clave& Ahora);
// A document deleted: what it recorded is given back today (what it recorded today goes), its
// sources hold their own sales again.
bool Borra(platform::Database& db, const Clave& Doc);

// A payment on account (Entregas_Saldo `Id` of year `Ano`) taking `Centimos` more (less when
// negative) of the active currency by `Forma` on `Fecha`: its part of the record, which tells the
// cash count what of it is not cash. On the caller's connection and unit of work.
bool Registra_Entrega(platform::Database& db, int Ano, qint64 Id, const QString& Cliente, const QString& Forma, const QDate& Fecha,
                      qint64 Centimos);
// The same changed: what it took before (`Centimos` by `Forma`) given back on `Fecha`, each part as
// the record holds it; one taken before the record as the days read it then (in the drawer of the
// bank it was booked to).
bool Devuelve_Entrega(platform::Database& db, int Ano, qint64 Id, const QString& Cliente, const QString& Forma, const QDate& Fecha,
                      qint64 Centimos);
// What payments on account of [Desde, Hasta) took by methods that are not cash while booked to the
// cash box: not in the drawer.
std::optional<qint64> Entregas_No_Efectivo_En_Caja(platform::Database& db, const QDate& Desde, const QDate& Hasta);

// A payment part read from a query's columns Forma, Banco, Cobrado, Efectivo and Vale, from
// `primera` on (no amount).
Ventas_Dia::Parte Lee_Parte(const platform::Query& q, int primera);
// The same with the method and bank texts as the caller read them (shared while they repeat).
Ventas_Dia::Parte Lee_Parte(const platform::Query& q, int primera, QString forma, QString banco);
// The column of the record holding amounts of the active currency: each amount is kept in both, as
// the documents store them, at the factor of the day it was taken.
QString Columna_Importe();
// Whether "Ventas.mdb" holds the record.
bool Hay_Registro(platform::Database& db);

// The upgrade: a "Ventas.mdb" without the record gets it, with the records of every stored
// sale document of the yearly files as the days read them before (Ventas_Dia::Lee_Guardados,
// delivery notes not collected as the closing's settings counted them), all in one write
// transaction. Runs once. Every stored sale document becomes known to it (one the days did not
// count with a row of nothing on its day), every passed-on sale is linked to the document it went
// into, and a document whose sources were counted too records only what it adds to them.
// The stored documents are read first, then written; `Progreso` is told the steps done of the
// total as it goes, through the reading and the writing alike, the last reaching the total once
// committed (`Escribiendo` true while the connection holds a transaction open: the callback must
// then run nothing else, Basico::Avanza_Escribiendo). They are read in the active currency of the shop's
// own settings file, whatever the caller loaded, and each amount kept in both currencies as the
// document stores its two totals. A record an earlier upgrade wrote without the second currency
// (run before the currency was loaded) gets it then, once.
using Progreso_Registro = std::function<void(int Hechos, int Total, bool Escribiendo)>;
void Actualiza_Registro(const Progreso_Registro& Progreso = {});
bool Actualiza_Registro(platform::Database& db, const Progreso_Registro& Progreso = {});
// Where the upgrade this process ran reads a day otherwise than the version before (a sale that
// version counted twice: the openings stored after it carried along), the day, the document and
// the difference, as a message once ("" when none or told already).
QString Aviso_Actualizacion();

// What a program that knows nothing of the record (a till not upgraded yet) did to the sale
// documents of a yearly file: each file notes the documents any program writes (triggers stored
// in it), and the start takes those noted once, on the day it finds them, whatever their age.
struct Tomados {
    std::vector<Clave> Cambiados;   // payable or payment no longer as recorded: taken today
    std::vector<Clave> Hechos;      // made from documents the record holds: take their sale, on their own date
    std::vector<Clave> Borrados;    // gone: what they recorded given back today
    // Made collected naming no method (Ventas_Dia::Cobrado_Sin_Forma), unknown to the record: read
    // as stored, in cash, where the program that saved them counted it in no bank.
    struct Cobrado_Sin_Forma {
        Clave Doc;
        QDate Fecha;
        qint64 Centimos = 0;
    };
    std::vector<Cobrado_Sin_Forma> Sin_Forma;
    // Unknown to the record, paid beyond the payable by a voucher or another method the change
    // did not come off where the closing read it before: recorded as stored on their own date,
    // the openings stored after it carried along (Centimos: the change).
    std::vector<Cobrado_Sin_Forma> Cambios;
};
// Takes, as a save would write it, what the documents of the yearly file of `Ano` noted since the
// last time changed, then forgets the notes; a file that does not note them yet (made by another
// program, or before it did) is read whole once and then notes them. Read and written in the
// currencies of the shop's own settings file, whatever the caller loaded. nullopt when it could
// not be read or written (on the caller's connection and unit of work).
std::optional<Tomados> Toma_Cambiados(platform::Database& db, int Ano);
// The same for every yearly file, each in its own unit of work: the message naming those taken
// ("" when none).
QString Toma_Cambiados();

} // namespace Cobros_Registro
