#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Receipts settings ("ConfImpRec.ini": the place of issue, then the issuer's lines, read item by
// item: a comma ends an item too).
namespace ConfRec {

inline const QString kFichero = QStringLiteral("ConfImpRec.ini");

struct Configuracion {
    QString Localidad;
    QStringList Expedidor;   // the issuer's lines
};
// nullopt when the file is missing or unreadable.
std::optional<Configuracion> Lee_Configuracion();
// The place of issue; "" when the file is missing.
QString Localidad();
// Writes the file whole: the place, then the issuer box's lines. nullopt when written, else the
// message to show (nothing changed): "Es necesaria la localidad." for an empty place.
std::optional<QString> Graba_Configuracion(const QString& Localidad, const QString& Expedidor);

} // namespace ConfRec

// Payment receipts (table Recibos of the yearly file of their issue date; keyed by number).
namespace Recibos {

inline const QString kMsgNoGrabado = QStringLiteral("No se pudo guardar el recibo. Se conserva tal como estaba en pantalla.");
inline const QString kMsgNoBorrado = QStringLiteral("No se pudo eliminar el recibo. No se ha borrado nada.");
inline const QString kMsgSinPermiso = QStringLiteral("No tiene permiso para realizar esta operación.");
inline const QString kMsgOrigenNoPendiente =
    QStringLiteral("El documento nº %1 ya no está pendiente de recibo. No se ha guardado el recibo.");
inline const QString kMsgOrigenSinRecibo = QStringLiteral(
    "Sólo se hace un recibo de una factura, un albarán o un parte de reparación. No se ha guardado el recibo.");
inline const QString kMsgOtroNumero =
    QStringLiteral("El número %1 lo ocupó otro recibo mientras tanto. Este recibo se ha guardado con el número %2.");
inline const QString kMsgConceptoLargo =
    QStringLiteral("El concepto no puede pasar de 255 caracteres. Acórtelo antes de guardar el recibo.");

// The receipt as its boxes hold it: dates "dd/mm/yyyy", the amount as typed.
struct Recibo {
    QString Numero, Localidad, Importe, Expedicion, Vencimiento, Concepto, Cuenta, Pagador;
};

// A document the receipt was made from (by the document converter): it is stamped with the
// receipt's mark in its Envio when the receipt is saved (Universal::Escribe_Enlace: "Rec", the
// number and the year). `Tipo` is the document code ("Fact", "Alb", "Reps").
struct Origen {
    QString Tipo;
    qint32 Numero = 0;
    QString Serie;
    int Ano = 0;
    qint64 Sello = -1;   // the change stamp it was read with: the save refuses it changed since
};

// What the window was loaded with: the number and year of the stored receipt (-1: new) and the
// documents of a pre-filled one.
struct Estado {
    qint32 ID_Actual = -1;
    int Ano_Actual = 0;
    std::vector<Origen> Origenes;
};

// The checks of the accept, in order: the first failure's message (the focus goes to the number).
std::optional<QString> Valida_Recibo(const Recibo& r);

// A document whose receipt mark a save or deletion changed.
struct Marca_Cambiada {
    int Ano = 0;
    QString Tabla;
    qint32 Numero = 0;
    QString Serie;
};

struct Resultado {
    bool ok = false;
    QString error;
    qint32 Numero = 0;   // the number stored
    int Ano = 0;         // the year stored in
    std::vector<Marca_Cambiada> Marcas;   // marks moved to the number and year stored
};

// Saves the receipt in the file of its issue date's year (made when missing), in one unit of
// work: a new one takes the first number free from the one typed; a re-save changes the row it
// was loaded from (moved to another year's file when the issue year changed); the counter is
// raised to the number; the source documents are stamped, and one that is no longer pending
// fails the save. Needs right 1, and 10 for a stored receipt. The change records follow the commit.
Resultado Graba_Recibo(const Estado& e, const Recibo& r);
// The same on the caller's connection ("Ventas.mdb" main, the issue year attached as "ano", a
// different loaded year as "anoorig", each source year as "org<year>").
Resultado Graba_Recibo(platform::Database& db, const Estado& e, const Recibo& r);

// Deletes the first receipt of number `Numero` in the file of year `Ano` (right 10), and clears
// its marks on the documents of that year and the three before (a mark stored without the year:
// of its own file's year only).
Resultado Eliminar(int Ano, qint32 Numero);

// The number proposed for a new receipt: the counter "Recibos" plus one (past the highest number
// a receipt takes when the counter is at it: the save names that bound).
qint64 Asigna_Numero();

// The first receipt of that number in the file of year `Ano`, as boxes; nullopt when there is
// none, `error` set when the file could not be read.
std::optional<Recibo> Lee_Recibo(int Ano, qint32 Numero, QString* error = nullptr);
// The receipts `Desde` to `Hasta` of that year's file in one read, by number, the first stored
// of each; none when the file is missing, and the message in *error when it cannot be read.
std::vector<Recibo> Lee_Recibos(int Ano, qint32 Desde, qint32 Hasta, QString* error = nullptr);

// The highest receipt number of the file of year `Ano` (0 when none or unreadable).
qint32 Ultimo_Numero(int Ano);

// The payer's bank details ("" when not a customer or none).
QString Cuenta_Pagador(const QString& Pagador);
QString Cuenta_Pagador(platform::Database& ventas, const QString& Pagador);

// The payer block of a printed receipt: the first customer of that name gives its name, street
// (when not Null) and town line ("Población - CPostal Provincia", each part when not Null); a
// payer who is no customer prints as typed, without an address.
struct Pagador_Impreso {
    std::optional<QString> Nombre, Calle;
    QString Poblacion;
};
Pagador_Impreso Datos_Pagador(const QString& Pagador);
// The same on the caller's connection to "Ventas.mdb".
Pagador_Impreso Datos_Pagador(platform::Database& ventas, const QString& Pagador);

// The customer names, in name order.
QStringList Nombres_Clientes();

// A receipt as the list of the search shows it.
struct Fila_Recibo {
    qint32 Numero = 0;
    QDate Expedicion;
    QString Pagador;
    double Importe = 0;
    int Ano = 0;
};
struct Lista_Recibos {
    std::vector<Fila_Recibo> filas;
    QStringList No_Leidos;
};
// The receipts issued from `Desde` to `Hasta` (both included), of the payer when not empty (as
// typed, or with its quotes cleaned as the receipt window stores it: Basico::Texto_Normalizado); each
// year's file in ascending order, by number.
Lista_Recibos Busca_Recibos(const QDate& Desde, const QDate& Hasta, const QString& Pagador);

// An invoice pending of a receipt (Envio Null) as the grouping lists it.
struct Factura_Pendiente {
    qint32 Numero = 0;
    QString Serie;
    QDate Fecha;
    QString Cliente;
    double Total = 0;   // in the active currency, as stored
};
// The invoices of year `Ano` pending of a receipt, of the customer when not empty; nullopt when
// the year has no file or it cannot be read.
std::optional<std::vector<Factura_Pendiente>> Facturas_Pendientes(int Ano, const QString& Cliente);
std::optional<std::vector<Factura_Pendiente>> Facturas_Pendientes(platform::Database& ano, const QString& Cliente);

// The receipt of a group of invoices: the total, "Facturas Nº: 12, 15, 18", the payer and
// account of the last one, the due date as typed and today's issue date. It marks no invoice:
// they stay pending of a receipt.
struct Recibo_Previo {
    Recibo recibo;
    std::vector<Origen> Origenes;
};
Recibo_Previo Agrupa_Facturas(const std::vector<Factura_Pendiente>& facturas, int Ano, const QString& Vencimiento);

} // namespace Recibos
