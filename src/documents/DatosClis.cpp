/*
 * Proposes a code for a new customer and creates the customer's row. The proposal reserves
 * nothing, so Alta_Cliente takes the number again, or checks a typed code, inside its own
 * transaction. It then inserts the row, marks the code as occupied and, for a typed code, raises
 * the counter. Every failure returns before the commit and fills the error text if the caller gave
 * a place for it.
 */
#include "documents/DatosClis.h"

#include "documents/Partes.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/online.h"
#include "masters/Cliente_Elegido.h"
#include "masters/Contadores.h"
#include "masters/Provs.h"
#include "platform/database.h"
#include "platform/files.h"

namespace DatosClis {

namespace {

const QString kContadorClientes = QStringLiteral("Clientes");

void fallaAlta(QString* error, const QString& texto)
{
    if (error)
        *error = texto;
}

} // namespace

// Starts at the counter plus one and steps past codes that customers left: with the counter at 41
// and the code for 42 left, it proposes the one for 43. A failed lookup ends the loop just as a
// free code does. The sum is made in 64 bits, so a counter at its 32-bit limit does not overflow.
QString Codigo_Propuesto()
{
    qint64 n = qint64(Contadores::Devuelve_Ultimo(kContadorClientes, QString())) + 1;
    const QString mascara = ConfGral::Tipo_Codigo_Cliente();
    // (past the codes customers left)
    if (auto db = Basico::abreVentas())
        for (auto dejado = Clientes::Codigo_Dejado(*db, Provs::Formatea_Codigo(n, mascara)); dejado && !dejado->isEmpty();
             dejado = Clientes::Codigo_Dejado(*db, Provs::Formatea_Codigo(n, mascara)))
            ++n;
    return Provs::Formatea_Codigo(n, mascara);
}

std::optional<QString> Alta_Cliente(platform::Database& ventas, const Nuevo_Cliente& cliente, bool propuesto,
                                    QString* error)
{
    if (cliente.nombre.trimmed().isEmpty()) {
        fallaAlta(error, QStringLiteral("Introduzca el nombre del cliente."));
        return std::nullopt;
    }
    if (!Partes::Permite_Alta_Clientes()) {
        fallaAlta(error, QStringLiteral("No tiene permiso para dar de alta clientes."));
        return std::nullopt;
    }
    const QString mascara = ConfGral::Tipo_Codigo_Cliente();
    platform::Transaction t(ventas);
    if (!t.ok()) {
        fallaAlta(error, QStringLiteral("No se pudo dar de alta el cliente: ") + ventas.lastError());
        return std::nullopt;
    }
    QString codigo = cliente.codigo;
    // For a typed code the lookup has three results: no value is a failed read, a text names the
    // customer who left the code, and an empty text lets it through.
    if (!propuesto) {
        // A code another customer left is never given to this one.
        const auto dejado = Clientes::Codigo_Dejado(ventas, codigo);
        if (!dejado) {
            fallaAlta(error, QStringLiteral("No se pudo dar de alta el cliente: ") + ventas.lastError());
            return std::nullopt;
        }
        if (!dejado->isEmpty()) {
            fallaAlta(error, Clientes::kMsgCodigoDejado.arg(codigo.trimmed(), *dejado));
            return std::nullopt;
        }
    }
    if (propuesto) {
        // The lambda answers true for a number that cannot be used, which makes the counter move
        // on. A valid result from the query means the code is already in the table. The mask is
        // applied here and again below, so the code tested is the code inserted.
        const auto n = Contadores::Toma_Siguiente(ventas, kContadorClientes, QString(), [&](qint32 numero) {
            const QString propuesto = Provs::Formatea_Codigo(numero, mascara);
            const QVariant v = ventas.scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE Codigo = ?"), {propuesto});
            // (a code a customer left is passed over too; unread, likewise)
            const auto dejado = Clientes::Codigo_Dejado(ventas, propuesto);
            return v.isValid() || !dejado || !dejado->isEmpty();
        });
        if (!n) {
            fallaAlta(error, QStringLiteral("No se pudo dar de alta el cliente: ") + ventas.lastError());
            return std::nullopt;
        }
        codigo = Provs::Formatea_Codigo(*n, mascara);
    }
    const bool insertado = ventas.execute(
        QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Provincia, CPostal, Dni, Tfno1, Saldo) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {codigo, cliente.nombre, cliente.calle, cliente.poblacion, cliente.provincia, cliente.cpostal, cliente.dni,
         cliente.tfno});
    // Ocupa_Codigo runs only after a successful insert, and if either fails the function leaves
    // before the commit.
    if (!insertado || !Clientes::Ocupa_Codigo(ventas, codigo)) {
        fallaAlta(error, QStringLiteral("No se pudo dar de alta el cliente: ") + ventas.lastError());
        return std::nullopt;
    }
    if (!propuesto) {
        // A typed "120" raises the counter to 120, while a code whose value is below 1 leaves it
        // alone. The upper limit is tested before the cast, because converting a double too large
        // for qint32 is undefined.
        const double v = platform::textValue(codigo);
        if (v >= 1 && v <= double(std::numeric_limits<qint32>::max())
            && !Contadores::Eleva_Contador(ventas, qint32(v), kContadorClientes, QString())) {
            fallaAlta(error, QStringLiteral("No se pudo dar de alta el cliente: ") + ventas.lastError());
            return std::nullopt;
        }
    }
    if (!t.commit()) {
        fallaAlta(error, QStringLiteral("No se pudo dar de alta el cliente: ") + ventas.lastError());
        return std::nullopt;
    }
    // Comes after the commit so that a customer who was not created is not announced as a change.
    mdOnline::Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Clientes"),
                                     mdOnline::Clave_Online(QStringLiteral("Codigo"), codigo));
    return codigo;
}

std::optional<QString> Alta_Cliente(const Nuevo_Cliente& cliente, bool propuesto, QString* error)
{
    auto db = Basico::abreVentas();
    if (!db) {
        fallaAlta(error, QStringLiteral("No se pudo abrir la base de datos \"Ventas.mdb\"."));
        return std::nullopt;
    }
    return Alta_Cliente(*db, cliente, propuesto, error);
}

} // namespace DatosClis
