#pragma once
#include "documents/Universal.h"
#include "sales/Sello_Documento.h"
#include "sales/Vales.h"
#include "sales/Vales_Canje.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace Arts {
class Pendientes;
}

// Saving and deleting a desk document: the document, its lines and labour lines and every effect
// (stock in both shops, pending balance, late-payment cash, booking, counter, loyalty points,
// vouchers, repair device) in one unit of work on "Ventas.mdb" with the yearly files attached.
// Change files are written after the commit.
namespace Universal {

inline const QString kMsgDocSinPermiso = QStringLiteral("No tiene permiso para variar o eliminar el presente documento.");
inline const QString kMsgDocBloqueado =
    QStringLiteral("El presente documento fue bloqueado por otra aplicación y no puede ser modificado.");
inline const QString kMsgDocBloqueadoBorrar =
    QStringLiteral("El presente documento fue bloqueado por otra aplicación y no puede ser eliminado.");
inline const QString kMsgDocNoGrabado =
    QStringLiteral("No se ha podido guardar el documento. Se conserva tal como estaba en pantalla.");
// %1: the customer's name as chosen.
inline const QString kMsgDocClienteEliminado = QStringLiteral(
    "El cliente «%1» se ha eliminado desde que lo eligió: no se ha guardado el documento. Elija otro cliente.");
inline const QString kMsgDocNoBorrado = QStringLiteral("No se ha podido eliminar el documento. No se ha borrado nada.");
inline const QString kMsgDocValeCanjeado =
    QStringLiteral("El vale nº %1 ya ha sido canjeado. El documento no se ha guardado.");
inline const QString kMsgDocOrigenPasado =
    QStringLiteral("%1 ya ha sido pasado a otro documento. No se ha guardado el documento.");
inline const QString kMsgDocOrigenPasada =
    QStringLiteral("%1 ya ha sido pasada a otro documento. No se ha guardado el documento.");
inline const QString kMsgDocUnidades =
    QStringLiteral("Las unidades de alguna línea pasan de 999.999,99. No se ha guardado el documento.");
inline const QString kMsgDocPrecio =
    QStringLiteral("El precio de alguna línea pasa de 999.999,99. No se ha guardado el documento.");
inline const QString kMsgDocDescuento =
    QStringLiteral("El descuento de alguna línea no está entre el 0 y el 100 %. No se ha guardado el documento.");
inline const QString kMsgDocLoteLargo = QStringLiteral(
    "El lote o número de serie de alguna línea pasa de 50 caracteres. No se ha guardado el documento.");
inline const QString kMsgDocTiendaDesconocida =
    QStringLiteral("«%1» no es ninguna tienda: elija la tienda del traspaso en la lista. No se ha guardado el documento.");
// %1: the shop a stored transfer names, %2: kMsgDocNoGuardadoCola or kMsgDocNoEliminadoCola.
inline const QString kMsgDocTiendaTraspasoPerdida = QStringLiteral(
    "La tienda «%1» de este traspaso ya no está en la lista de tiendas: no se le pueden devolver sus unidades. "
    "Vuelva a darla de alta con ese nombre en «Gestión de tiendas». %2");
inline const QString kMsgDocNoGuardadoCola = QStringLiteral("No se ha guardado el documento.");
inline const QString kMsgDocNoEliminadoCola = QStringLiteral("No se ha eliminado el documento.");
// The longest lot or serial text a line keeps (its column and the notices').
inline constexpr int kLongitudLote = 50;
inline const QString kMsgDocYaFacturado =
    QStringLiteral("No se puede facturar %1: su venta ya está en %2. No se ha guardado el documento.");
inline const QString kMsgDocCobroOrigenes = QStringLiteral(
    "Los documentos que se agrupan ya se cobraron en parte con más formas de pago de las que caben en el cobro. "
    "Cóbrelos antes por separado. No se ha guardado el documento.");
// A repair order takes no payment: the invoice made from it does.
inline const QString kMsgDocParteCobrado =
    QStringLiteral("Un parte de reparación no se cobra: se cobra la factura que se haga de él. Quite la marca «Cobrado». "
                   "No se ha guardado nada.");
// A collected sale names the listed method that took its money.
inline const QString kMsgDocCobradoSinForma =
    QStringLiteral("Un documento cobrado necesita la forma de pago con la que se ha cobrado: elija una de la lista "
                   "o quite la marca «Cobrado». No se ha guardado el documento.");
inline const QString kMsgDocFormaNoListada =
    QStringLiteral("La forma de pago «%1» no está en la lista de formas de pago: elija una de la lista "
                   "o quite la marca «Cobrado». No se ha guardado el documento.");
// A document carries one receipt's mark, taken over from the documents it is made of (%1: each
// of them with its receipt, "el albarán nº 3 del año 2025 (el recibo nº 1 de 2025)").
inline const QString kMsgDocRecibosDistintos =
    QStringLiteral("Los documentos que se juntan tienen recibos distintos: %1. Un documento lleva un solo recibo: "
                   "hágalo por separado de cada uno. No se ha guardado el documento.");
// %1: the source, %2: its receipt.
inline const QString kMsgDocReciboSinDestino =
    QStringLiteral("%1 tiene %2: con el recibo sólo se pasa a una factura o a un albarán. Elimine antes el recibo "
                   "para pasarlo a otro documento. No se ha guardado el documento.");
// %1: the document deleted, %2: its receipt, %3: the documents it was made of.
inline const QString kMsgDocReciboDeCual =
    QStringLiteral("No se puede eliminar %1: lleva %2 de alguno de los documentos de los que se hizo (%3) "
                   "y el concepto del recibo no dice de cuál. Elimine antes el recibo. No se ha borrado nada.");
inline const QString kMsgDocSinPermisoOrigen =
    QStringLiteral("No tiene permiso para marcar como pasado un documento guardado. No se ha guardado el documento.");

// Where a collected invoice or delivery note's money is booked (the booking window's answer).
struct Contabilizacion {
    QString Banco;
    QString Concepto;
    double Importe = 0;
};

// What the editor hands to the save: the document as shown, the key it was loaded with and the
// texts of the boxes the header stores.
struct Documento_Grabar {
    Documento doc;                 // Numero: the number box; Serie: the series box; Fecha: the date
    QString Nombre_Editor;         // the party name the editor's party data belong to
    qint32 ID_Actual = -1;         // -1: never saved; else the number it was loaded with
    QString Serie_Cargada;         // the series it was loaded with
    int Ano_Actual = 0;            // the year it was loaded from
    int Corrector = 0;             // stock sign in force
    QString Total, Base, PorcIva, PorcRec, PorcRet;
    // The payable as the totals give it (after the absolute discount, less the withholding): the
    // stored total, the loyalty points' amount. Empty: the Total box.
    QString A_Pagar;
    QString Forma_Pago;            // the payment method box
    bool Cobrado = false;          // "Cobrado"
    // The payment window took the payment: collected, and its rows say where the money went
    // (no booking question).
    bool Cobro_Tomado = false;
    bool Iva_Incluido = false;
    double Iva_Fijado = -1, REq_Fijado = -1;
    // Vouchers taken in the payment, redeemed with the save.
    std::vector<Vales::Vale_Elegido> Vales;
    // A voucher for the returned goods, issued in today's file inside the save.
    std::optional<Vales::Vale_Nuevo> Vale_Emitido;
    // The booking chosen before the save ("NO CONTABILIZAR" or none: nothing is booked).
    std::optional<Contabilizacion> Contabiliza;
    // Sources linked to the new document in the same unit of work (right 10).
    std::vector<Origen_Grabar> Origenes;
    // It carries the payment of the sale it was passed from (the save works out what its sources
    // left owed on the balance itself, `SaldoOrigen`).
    bool Saldo_En_Origen = false;
    // The change stamp the stored document was read with (kSinSello: none to check). A re-save
    // or deletion of a document changed since is refused (Mensaje_Cambiado; a payment taken
    // meanwhile, Mensaje_Ya_Cobrado) and writes nothing.
    qint64 Sello_Leido = -1;
    // Codes of its lines taken as articles (found in the article file when the line was made or
    // read): such a line whose article is gone when the save moves its stock is refused, or makes
    // the article in goods received. A line of another code no article has is a free line.
    QSet<QString> Articulos;
    // Remakes the document inside the save's unit of work from what is stored there (a
    // conversion from its stored source); a text refuses the save with it.
    std::function<std::optional<QString>(platform::Database& db, Documento_Grabar& d)> Rehace;
};

struct Resultado_Documento {
    bool ok = false;
    QString error;                 // the message to show when not ok
    qint32 Numero = 0;             // the number stored
    int Ano = 0;                   // the year stored in
    std::optional<Vales::Vale_Grabado> Vale;   // the voucher issued with it
    qint64 Sello = 0;              // the change stamp written
};

// Saves the document. An existing row needs right 10 of the logged-in seller and must not be
// locked. A new document takes the first number of its series free from the number given on;
// a re-save replaces the row it was loaded from (moving it when its year or series changed).
// Stock moves by the difference of the lines; the lines stored are undone with the sign they
// were saved with. The document's expiry notices are replaced: a purchase (delivery note or
// invoice) keeps one per line whose lot text holds an expiry date. A document whose sale another
// holds keeps its lines, payable and payment (Mensaje_Venta_Retenida), but for taking what it
// left owed while its debt is still its own (held by a quote or a repair order not passed on into
// a document that holds debts). All or nothing.
Resultado_Documento Graba_Documento(const Documento_Grabar& d);
// The same on the caller's connection ("Ventas.mdb" main; attached: "ano" the year of the date,
// "anoorig" the loaded year when it differs, "anomov" today's year when it differs from the
// date's, "anovale" another voucher year, "aparatos" "Aparatos.mdb", each other source year
// "org<year>"), inside the caller's unit
// of work; the change files go into `despues`.
Resultado_Documento Graba_Documento(platform::Database& db, const Documento_Grabar& d, Arts::Pendientes& despues);

// Deletes the saved document of that key, reversing its stock (both shops for a transfer), its
// pending balance and its loyalty points, and removing its expiry notices; `Corrector` is the sign of a row stored without one.
// A document whose sale lives on in the one it was passed into is refused (Mensaje_Venta_Pasada).
// A never-saved document (ID -1) has nothing to delete. Needs right 10 and an unlocked row.
// `Sello_Leido`: the stamp the document was read with (kSinSello: not checked).
Resultado_Documento Borra_Documento(const QString& Nombre_Form, qint32 ID, const QString& Serie, int Ano, int Corrector,
                                    qint64 Sello_Leido = -1);

// Whether the stored document is locked (Bloqueo neither 0 nor Null); an unreadable lock counts
// as locked, a missing row as free.
bool Documento_Bloqueado(const QString& NForm, qint32 ID, const QString& Serie, int Ano);
bool Documento_Bloqueado(platform::Database& db, const QString& esquema, const QString& NForm, qint32 ID,
                         const QString& Serie);
// Whether no booking question is due: not an invoice or delivery note, or stored as collected.
bool Documento_Cobrado(const QString& NForm, qint32 ID, const QString& Serie, int Ano);
// Whether the booking question is asked on this save: collected by its box, not by the payment
// window, not passed from a source (`Hay_Origen`), no ticket among the sources it groups, not
// stored as collected.
bool Pide_Contabilizacion(const Documento_Grabar& d, bool Hay_Origen);
// The number of stored lines of the document.
int Cuenta_Lineas_Guardadas(platform::Database& db, const QString& esquema, const QString& NForm, qint32 Numero,
                            const QString& Serie);
// The part of a payment record owed ("PENDIENTE" in any letter case).
double Importe_Pendiente(const std::array<QString, 3>& FPago, const std::array<double, 3>& IPago);

// Windows of other areas the accept flow opens, installed by the program; unset until they exist.
struct Servicios_Grabado {
    // The payment window of the desk editor (modal); it saves through the editor's Aceptar.
    std::function<void()> Cobro;
    // The voucher window for a return of `importe` for `cliente` (modal); on its accept it hands
    // the voucher to `graba`, the editor's Retorno_Vale, which saves the document with it.
    std::function<void(double importe, const QString& cliente, const Vales::Graba_Con_Vale& graba)> Vale_Devolucion;
    // The booking window: where the collected amount goes; nothing when it is not booked.
    std::function<std::optional<Contabilizacion>(const QString& texto, qint32 numero, const QString& NForm, double importe)>
        Contabiliza;
};
Servicios_Grabado& Ganchos_Grabado();

// A pause called after each line written (tests stop a save half-way with it).
std::function<void(int linea)>& Pausa_Grabacion();

} // namespace Universal
