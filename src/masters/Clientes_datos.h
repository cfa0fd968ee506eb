#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace Arts {
class Pendientes;
}

namespace platform {
class Database;
}

// The customer record of "Ventas.mdb" (table Clientes): reading, searching, checking, saving
// and deleting, the balance moves and the photo rows. Connection forms need "Ventas.mdb" as
// the main file or attached as "ventas".
namespace Clientes {

// Text columns the card edits, in the order of its boxes.
const QStringList& Columnas_Texto();

// One customer: the values of its columns by name (texts as QString, numbers as double).
struct Cliente {
    QHash<QString, QVariant> valores;
    // Its photo rows (Ruta, Anotacion) and custom values (index, text) as its card read them
    // (Lee_Ficha); unset when not read.
    std::optional<std::vector<std::pair<QString, QString>>> fotos;
    std::optional<std::vector<std::pair<int, QString>>> personalizados;
    QString texto(const QString& columna) const { return valores.value(columna).toString(); }
    double numero(const QString& columna) const { return valores.value(columna).toDouble(); }
    void pon(const QString& columna, const QVariant& valor) { valores.insert(columna, valor); }
};

// The customer with that code, or nullopt.
std::optional<Cliente> Lee_Cliente(const QString& codigo);
std::optional<Cliente> Lee_Cliente(platform::Database& db, const QString& codigo);
// The customer as its card reads it: the record with its photos and custom values.
std::optional<Cliente> Lee_Ficha(const QString& codigo);

// Filters of the customer search: each non-blank one narrows the list. Name, town and tax id
// match any part; code is exact; phone matches any part of any of the four phone columns.
struct Filtro {
    QString nombre;
    QString codigo;
    QString dni;
    QString telefono;
    QString poblacion;
    QString orden = QStringLiteral("Nombre");   // a column of Columnas_Texto(), else Nombre
};
// Columns of a search row, in order.
const QStringList& Columnas_Busqueda();
// Rows of the search, each the values of Columns_Busqueda as texts.
std::vector<QStringList> Busca_Clientes(const Filtro& filtro);
std::vector<QStringList> Busca_Clientes(platform::Database& db, const Filtro& filtro);

// Every customer name, in order, without Null or empty names.
QStringList Nombres_Clientes();

// The code of the first customer with that name (as text), "" when none or its code is Null.
QString Devuelve_Codigo_Cliente(const QString& Nombre_Cliente);
QString Devuelve_Codigo_Cliente(platform::Database& db, const QString& Nombre_Cliente);

// The next code suggested for a new customer: one above the highest numeric code and the
// "Clientes" counter, past the codes customers left.
QString Siguiente_Codigo();

// A reason why a record may not be saved: its message and the column whose box gets the focus.
struct Fallo {
    QString mensaje;
    QString columna;
};
// Checks the record as the card's saver does; `anterior` is the code it was read under
// ("" for a new customer).
std::optional<Fallo> Comprueba_Cliente(platform::Database& db, const Cliente& cliente, const QString& anterior,
                                       bool nombresRepetidos = true);

// Saves the record (insert; only for a seller with the customers right when `anterior` is "", else update of the row with that code),
// raising the customer counter when a new numeric code is higher, in one unit of work; the
// change files follow the commit. A failed check gives its Fallo; a failed write the message
// "No se pudo grabar el cliente.". With `leido` (the record as the card read it) an update
// writes only the columns whose values differ from it, so another till's change to any other
// stays; a customer deleted meanwhile is refused (kMsgClienteEliminado). When `leido` holds the
// photos and custom values the card read, only the photos and values its user added, took away
// or changed are written, by the same rule (Fichas::Mezcla_Filas: a custom value named by its
// field, kCajaFoto).
std::optional<Fallo> Graba_Cliente(const Cliente& cliente, const QString& anterior, bool nombresRepetidos = true,
                                   const std::vector<std::pair<QString, QString>>& fotos = {},
                                   const std::vector<std::pair<int, QString>>& personalizados = {},
                                   const std::optional<Cliente>& leido = std::nullopt);
// %1: the box, %2: the photo's file.
inline const QString kCajaFoto = QStringLiteral("%1 de la foto %2");
// A new name is carried in the same unit of work to the customer's documents (of its code or of
// none; each with a new change stamp, so a copy of one open elsewhere is refused rather than saved
// over the new name), payments on account, vouchers and record of money taken; more than nine yearly files
// holding them refuse it before anything is written (kMsgRenombreAnos, kMsgRenombreAnosNombres).
// %1: the old name; %2: how many yearly files hold its rows.
inline const QString kMsgRenombreAnos =
    QStringLiteral("«%1» tiene documentos en %2 años: su nombre no se puede cambiar de una vez. No se ha guardado.");
// The same when the new name's rows without a code are carried too (they take the code of the
// customer that reads them now, which the renamed one would come before): the yearly files of
// both names count. %1: the old name; %2: the new one; %3: how many yearly files hold their rows.
inline const QString kMsgRenombreAnosNombres =
    QStringLiteral("«%1» y «%2» tienen documentos en %3 años: el nombre no se puede cambiar de una vez. No se ha guardado.");
// A new code is carried the same way, with the rows of its old code, and refused the same way.
// %1: the name; %2: how many yearly files hold its rows.
inline const QString kMsgRecodificaAnos =
    QStringLiteral("«%1» tiene documentos en %2 años: su código no se puede cambiar de una vez. No se ha guardado.");
// %1: the customer's name as read.
inline const QString kMsgClienteEliminado =
    QStringLiteral("El cliente %1 se ha eliminado desde que abrió su ficha: no se ha guardado.");

// %1: the customer's name as read; %2: the code it was read under; %3: the code another till gave it.
inline const QString kMsgClienteRecodificado =
    QStringLiteral("El código del cliente %1 ha cambiado de %2 a %3 desde que abrió su ficha: no se ha guardado.");

// Called by Graba_Cliente once its checks are done, before its unit of work begins (unset:
// nothing): where the tests put another till's save.
std::function<void()>& Paso_Grabacion();

// A customer bearing a name: its row (rowid) and its code ("" when Null).
struct Fila_Cliente {
    qint64 fila = 0;
    QString codigo;
};
// The customers bearing `nombre`, in file order (the first first); nullopt when the file could
// not be read. On the caller's connection ("Ventas.mdb" its main file).
std::optional<std::vector<Fila_Cliente>> Lee_Clientes_Nombre(platform::Database& db, const QString& nombre);
// Whose is a row (a document, a payment on account) stored under a name with `codigo`, of the
// customers bearing that name (Lee_Clientes_Nombre): a row with a code is that code's customer's
// only, and nobody's when none of them has it (deleted); a row without one (stored before codes
// were) the first's. Its row, 0 for nobody.
qint64 Dueno_Fila(const std::vector<Fila_Cliente>& clientes, const QString& codigo);

// The customer a debt or payment named `nombre` with `codigo` belongs to (Dueno_Fila): its rowid,
// 0 when nobody's, nullopt when the file could not be read. On the caller's connection
// ("Ventas.mdb" its main file).
std::optional<qint64> Fila_Deudor(platform::Database& db, const QString& nombre, const QString& codigo);

// The customer a name stored beside a code names ("Facturar a", FacturarA and CodFacturarA): the
// one of `codigo` while it bears `nombre`, else the first of that name. Its code;
// empty when no customer bears the name, nullopt when the file could not be read.
std::optional<QString> Codigo_Nombrado(platform::Database& db, const QString& nombre, const QString& codigo);

// Who the sales of a customer are billed to: its card's "Facturar a", by the code stored beside.
struct Facturar {
    QString nombre;
    QString codigo;   // empty when no customer bears the name
};
// The bill-to of the customer of `nombre` (as Codigo_Nombrado for `codigo`); nullopt when it has none,
// bills itself, no customer has `nombre`, or the file could not be read.
std::optional<Facturar> Facturar_A(platform::Database& db, const QString& nombre, const QString& codigo);

// What a customer owes, as its balance detail reads it (documents owed less payments on account;
// the start installs it: Clientes::Instala_Lector_Deuda in sales); nullopt when they could not
// be read.
std::function<std::optional<double>(const QString& nombre, const QString& codigo)>& Lector_Deuda();

// Deletes the customer and its custom values, in one unit of work. A customer whose stored
// balance is not zero, or whose documents leave something owed (Lector_Deuda), is not deleted:
// `error` gets kMsgClienteDebe (kMsgClienteAFavor for a balance in its favour). False, with
// the reason in `error`, when nothing was deleted.
bool Borra_Cliente(const QString& codigo, QString* error = nullptr);
// %1: the customer's name; %2: the amount in the active currency's total format.
inline const QString kMsgClienteDebe =
    QStringLiteral("«%1» debe %2: un cliente con deudas no se elimina. No se ha eliminado.");
inline const QString kMsgClienteAFavor =
    QStringLiteral("«%1» tiene %2 a su favor: un cliente con saldo no se elimina. No se ha eliminado.");
inline const QString kMsgClienteNoBorrado = QStringLiteral("No se pudo eliminar el cliente.");
inline const QString kMsgDeudaNoLeida =
    QStringLiteral("No se pudieron leer los documentos de «%1» para saber si debe algo: no se ha eliminado.");

// Adds `importe` to the balance of the customer named `nombre` that owes it (Fila_Deudor, by
// `codigo` when the document carries one; a missing or Null balance counts 0; a name no customer
// has changes nothing). The connection form writes inside the caller's unit of work and writes
// no change file (the caller does, after its commit: Registra_Saldo); the other form does both.
bool Aumenta_Saldo(platform::Database& db, const QString& nombre, double importe, const QString& codigo = QString());
bool Aumenta_Saldo(const QString& nombre, double importe);
void Registra_Saldo(const QString& nombre);
// The owed part of a document as stored and as saved now: `antes` comes off the customer the
// stored row named, `ahora` goes onto `cliente` (only the difference when both are the same
// customer). Each by the code its document carries (`codigoAntes`, `codigo`; Fila_Deudor). The
// change files go into `despues`. False when the database failed.
bool Mueve_Saldo(platform::Database& db, const QString& clienteAntes, double antes, const QString& cliente, double ahora,
                 Arts::Pendientes& despues, const QString& codigoAntes = QString(), const QString& codigo = QString());

// Photos: the relative path a picture takes in the customers' picture folder, made from the
// code with every character that could leave the folder replaced, and the picture's extension.
QString Ruta_Foto_Cliente(const QString& codigo, const QString& origen);
// Whether a name is a picture file the card opens (.bmp, .jpg, .jpeg, .png, .gif).
bool Es_Imagen(const QString& ruta);
// The customer's photo rows (Ruta, Anotacion) in list order.
std::vector<std::pair<QString, QString>> Lee_Fotos(const QString& codigo);
// Replaces the photo rows, copying a picture from outside "imagenes\clientes" into it first
// (Arts::Guarda_Imagen); false, with the reason in `error`, when a copy cannot be made.
bool Graba_Fotos(platform::Database& db, const QString& codigo, const std::vector<std::pair<QString, QString>>& fotos,
                 QString* error = nullptr);

// Postcodes ("CPostal.mdb"): town and province of a postcode (each "" when Null), nullopt when
// the file or the postcode is missing; and the postcode recorded with them after a save.
std::optional<std::pair<QString, QString>> Busca_CPostal(const QString& codigo);
bool Graba_CPostal(const QString& codigo, const QString& poblacion, const QString& provincia);

// Custom values (table ConfClientes): index and stored text.
std::vector<std::pair<int, QString>> Lee_Personalizados(const QString& codigo);
bool Graba_Personalizados(platform::Database& db, const QString& codigo,
                          const std::vector<std::pair<int, QString>>& valores);

} // namespace Clientes
