#include "documents/DatosClis.h"

#include "documents/Partes.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/online.h"
#include "masters/Contadores.h"
#include "masters/Provs.h"
#include "platform/database.h"
#include "platform/files.h"

namespace DatosClis {

namespace {

// What differs between creating a customer and a supplier. The statements come from these
// fixed texts only.
struct Parte_Alta {
    QString contador;       // counter name (empty series)
    QString mascara;        // code mask
    QString sinNombre, sinPermiso, fallo;
    QString existe;         // SELECT of a code
    QString inserta;        // INSERT of the eight values
    QString tabla;          // change record
};

Parte_Alta parteCliente()
{
    return {QStringLiteral("Clientes"), ConfGral::Tipo_Codigo_Cliente(),
            QStringLiteral("Introduzca el nombre del cliente."),
            QStringLiteral("No tiene permiso para dar de alta clientes."),
            QStringLiteral("No se pudo dar de alta el cliente: "),
            QStringLiteral("SELECT Codigo FROM Clientes WHERE Codigo = ?"),
            QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, Provincia, CPostal, Dni, Tfno1) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            QStringLiteral("Clientes")};
}

Parte_Alta parteProveedor()
{
    return {QStringLiteral("Proveedores"), ConfGral::Tipo_Codigo_Proveedor(),
            QStringLiteral("Introduzca el nombre del proveedor."),
            QStringLiteral("No tiene permiso para dar de alta proveedores."),
            QStringLiteral("No se pudo dar de alta el proveedor: "),
            QStringLiteral("SELECT Codigo FROM Proveedores WHERE Codigo = ?"),
            QStringLiteral("INSERT INTO Proveedores (Codigo, Proveedor, Calle, Población, Provincia, CPostal, Cif, "
                           "Tfno1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            QStringLiteral("Proveedores")};
}

void fallaAlta(QString* error, const QString& texto)
{
    if (error)
        *error = texto;
}

std::optional<QString> altaParte(platform::Database& ventas, const Parte_Alta& p, const Nuevo_Cliente& cliente,
                                 bool propuesto, QString* error)
{
    if (cliente.nombre.trimmed().isEmpty()) {
        fallaAlta(error, p.sinNombre);
        return std::nullopt;
    }
    if (!Partes::Permite_Alta_Clientes()) {
        fallaAlta(error, p.sinPermiso);
        return std::nullopt;
    }
    platform::Transaction t(ventas);
    if (!t.ok()) {
        fallaAlta(error, p.fallo + ventas.lastError());
        return std::nullopt;
    }
    QString codigo = cliente.codigo;
    if (propuesto) {
        const auto n = Contadores::Toma_Siguiente(ventas, p.contador, QString(), [&](qint32 numero) {
            return ventas.scalar(p.existe, {Provs::Formatea_Codigo(numero, p.mascara)}).isValid();
        });
        if (!n) {
            fallaAlta(error, p.fallo + ventas.lastError());
            return std::nullopt;
        }
        codigo = Provs::Formatea_Codigo(*n, p.mascara);
    }
    if (!ventas.execute(p.inserta, {codigo, cliente.nombre, cliente.calle, cliente.poblacion, cliente.provincia,
                                    cliente.cpostal, cliente.dni, cliente.tfno})) {
        fallaAlta(error, p.fallo + ventas.lastError());
        return std::nullopt;
    }
    if (!propuesto) {
        const double v = platform::textValue(codigo);
        if (v >= 1 && v <= double(std::numeric_limits<qint32>::max())
            && !Contadores::Eleva_Contador(ventas, qint32(v), p.contador, QString())) {
            fallaAlta(error, p.fallo + ventas.lastError());
            return std::nullopt;
        }
    }
    if (!t.commit()) {
        fallaAlta(error, p.fallo + ventas.lastError());
        return std::nullopt;
    }
    mdOnline::Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), p.tabla,
                                     mdOnline::Clave_Online(QStringLiteral("Codigo"), codigo));
    return codigo;
}

std::optional<QString> altaParte(const Parte_Alta& p, const Nuevo_Cliente& cliente, bool propuesto, QString* error)
{
    auto db = Basico::abreVentas();
    if (!db) {
        fallaAlta(error, QStringLiteral("No se pudo abrir la base de datos \"Ventas.mdb\"."));
        return std::nullopt;
    }
    return altaParte(*db, p, cliente, propuesto, error);
}

} // namespace

QString Codigo_Propuesto()
{
    const qint64 n = qint64(Contadores::Devuelve_Ultimo(QStringLiteral("Clientes"), QString())) + 1;
    return Provs::Formatea_Codigo(n, ConfGral::Tipo_Codigo_Cliente());
}

QString Codigo_Propuesto_Proveedor()
{
    return Provs::Devuelve_Siguiente_Codigo();
}

std::optional<QString> Alta_Cliente(platform::Database& ventas, const Nuevo_Cliente& cliente, bool propuesto,
                                    QString* error)
{
    return altaParte(ventas, parteCliente(), cliente, propuesto, error);
}

std::optional<QString> Alta_Proveedor(platform::Database& ventas, const Nuevo_Cliente& proveedor, bool propuesto,
                                      QString* error)
{
    return altaParte(ventas, parteProveedor(), proveedor, propuesto, error);
}

std::optional<QString> Alta_Proveedor(const Nuevo_Cliente& proveedor, bool propuesto, QString* error)
{
    return altaParte(parteProveedor(), proveedor, propuesto, error);
}

std::optional<QString> Alta_Cliente(const Nuevo_Cliente& cliente, bool propuesto, QString* error)
{
    return altaParte(parteCliente(), cliente, propuesto, error);
}

} // namespace DatosClis
