/*
 * Looks up the customer, supplier or shop a document is made out to, along with payment methods
 * and a seller's right. The document type first picks a table and its name column, and the lookups
 * by name or code build their statements from that pair. Apart from the overloads that are handed
 * a connection, the functions that read the sales file open it themselves on each call, and no
 * state is kept between calls. A file that cannot be opened never raises an error here: it comes
 * back as nullopt, an empty list, false, zero or the caller's own values, depending on the
 * function.
 */
#include "documents/Partes.h"

#include "foundation/descuento_tecleado.h"

#include <QElapsedTimer>
#include <memory>

#include "documents/Universal.h"
#include "foundation/Tiendas_consulta.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "platform/database.h"

namespace Partes {

namespace {

// Table and name column of the party of a document type.
struct Tabla_Parte {
    QString tabla;
    QString nombre;
};

// Chooses the table by document type. `tiendas` is true where the party itself is wanted (Nombres,
// Busca); with false a transfer falls through to the later tests, because defaults and lookups by
// code are not read from Tiendas.
Tabla_Parte tablaParte(const QString& Nombre_Form, bool tiendas)
{
    if (tiendas && Universal::EsTraspaso(Nombre_Form))
        return {QStringLiteral("Tiendas"), QStringLiteral("Nombre")};
    if (Universal::EsCompra(Nombre_Form))
        return {QStringLiteral("Proveedores"), QStringLiteral("Proveedor")};
    return {QStringLiteral("Clientes"), QStringLiteral("Nombre")};
}

// The party's row by its name, with the connection it was read on; of customers of one name the
// one `codigo` names (Clientes::Codigo_Nombrado) comes first. Nothing when the file cannot be
// opened or no party has that name.
struct Fila_Parte {
    // Declared before `rs` so that it is destroyed after it: members go in reverse order, and the
    // recordset must not outlive the connection it was read on.
    std::unique_ptr<platform::Database> db;
    std::unique_ptr<platform::Recordset> rs;
};

// Returns the recordset standing on its first row, with the other rows of the same name still
// behind it; Busca counts them to detect a repeated name.
std::optional<Fila_Parte> leeParte(const Tabla_Parte& t, const QString& nombre, const QString& codigo = QString())
{
    Fila_Parte f;
    f.db = Basico::abreVentas();
    if (!f.db)
        return std::nullopt;
    // The code only sorts, it does not filter: the comparison gives 1 for the matching row and 0
    // for others. With namesakes coded 7 and 12 and `codigo` "12", row 12 comes first; with "99"
    // the lowest rowid does. Suppliers and shops ignore the code.
    if (t.tabla == QLatin1String("Clientes") && !codigo.trimmed().isEmpty()) {
        // (the order Clientes::Codigo_Nombrado chooses by)
        f.rs = f.db->openRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Nombre = ? ORDER BY (Codigo = ?) DESC, rowid"),
                                   {nombre, codigo.trimmed()});
    } else {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the fixed pairs of tablaParte, while the name is bound.
        f.rs = f.db->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.tabla, t.nombre), {nombre});
    }
    if (!f.rs || f.rs->eof())
        return std::nullopt;
    return f;
}

// Gives nullopt both for a column the table lacks and for a Null, so one reader serves tables with
// different columns.
std::optional<QString> textoParte(const platform::Recordset& rs, const QString& campo)
{
    if (!rs.hasField(campo) || rs.isNull(campo))
        return std::nullopt;
    return rs.text(campo);
}

} // namespace

QStringList Nombres(const QString& Nombre_Form)
{
    const Tabla_Parte t = tablaParte(Nombre_Form, true);
    QStringList nombres;
    auto db = Basico::abreVentas();
    if (!db)
        return nombres;
    // Stays empty for anything but a transfer, and an empty value switches off the exclusion in
    // the loop below.
    const QString propia = Universal::EsTraspaso(Nombre_Form) ? Tiendas::Devuelve_Tienda_Actual() : QString();
    auto rs = db->openRecordset(QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1").arg(t.nombre, t.tabla));
    QElapsedTimer reloj;
    reloj.start();
    for (; rs && !rs->eof(); rs->moveNext()) {
        // The query selects a single column, so its name is taken from the result and the loop
        // works for all three tables.
        const QString campo = rs->fieldNames().value(0);
        if (!rs->isNull(campo)) {
            const QString n = rs->text(campo);
            if (propia.isEmpty() || n != propia)
                nombres << n;
        }
        // Checked after the row is handled, so at least one row is read however slow the file is.
        // The clock starts once the query is open and does not count the opening.
        if (reloj.elapsed() >= 2000)
            break;
    }
    return nombres;
}

std::optional<Encontrada> Busca(const QString& Nombre_Form, const QString& nombre, const QString& codigo)
{
    const Tabla_Parte t = tablaParte(Nombre_Form, true);
    const auto fila = leeParte(t, nombre, codigo);
    if (!fila)
        return std::nullopt;
    const auto& rs = fila->rs;
    Encontrada e;
    e.codigo = textoParte(*rs, QStringLiteral("Codigo")).value_or(QString());
    // Only customers have a price level; for other parties, or a Null, nivelPrec stays unset
    // rather than becoming 0.
    if (t.tabla == QLatin1String("Clientes") && rs->hasField(QStringLiteral("NivelPrec"))
        && !rs->isNull(QStringLiteral("NivelPrec")))
        e.nivelPrec = int(rs->number(QStringLiteral("NivelPrec")));
    e.datosBancarios = textoParte(*rs, QStringLiteral("Datos Bancarios"));
    // Relies on leeParte selecting every row of that name; limiting its query to one row would
    // make this false for all parties.
    e.repetida = rs->recordCount() > 1;
    return e;
}

std::optional<Comunes> Lee_Comunes(const QString& Nombre_Form, const QString& nombre, const QString& codigo)
{
    const auto fila = leeParte(tablaParte(Nombre_Form, false), nombre, codigo);
    if (!fila)
        return std::nullopt;
    const auto& rs = fila->rs;
    Comunes c;
    c.datosBancarios = textoParte(*rs, QStringLiteral("Datos Bancarios"));
    // Only a stored 1 turns the surcharge on; Null, a missing column or another number leaves it
    // off.
    c.recargo = rs->hasField(QStringLiteral("REq")) && !rs->isNull(QStringLiteral("REq"))
                && rs->number(QStringLiteral("REq")) == 1;
    // A stored discount outside 0-100 % gives none.
    if (rs->hasField(QStringLiteral("Descuento")) && !rs->isNull(QStringLiteral("Descuento"))
        && Basico::Descuento_Valido(rs->number(QStringLiteral("Descuento"))))
        c.descuento = rs->number(QStringLiteral("Descuento"));
    return c;
}

std::optional<QString> Nombre_Por_Codigo(const QString& Nombre_Form, const QString& codigo)
{
    const Tabla_Parte t = tablaParte(Nombre_Form, false);
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    const QVariant v = db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Codigo = ?").arg(t.nombre, t.tabla), {codigo});
    // An invalid value means no party has that code and gives nullopt; a party whose name is Null
    // gives an empty string instead.
    if (!v.isValid())
        return std::nullopt;
    return v.isNull() ? QString() : v.toString();
}

double Descuento(const QString& Nombre_Form, const QString& nombre, const QString& codigo)
{
    const auto c = Lee_Comunes(Nombre_Form, nombre, codigo);
    // An unreadable file, an unknown name and a party without a usable discount all end as 0, so
    // callers who must tell them apart need Lee_Comunes.
    return c && c->descuento ? *c->descuento : 0.0F;
}

std::optional<QString> Forma_Pago_Por_Codigo(const QString& Nombre_Form, const QString& codigo)
{
    const Tabla_Parte t = tablaParte(Nombre_Form, false);
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    const QVariant v = db->scalar(QStringLiteral("SELECT [Datos Bancarios] FROM %1 WHERE Codigo = ?").arg(t.tabla),
                                  {codigo});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

namespace {

// `columna` goes into the statement text and must be a column name fixed in code, as both callers
// pass it; only `valor` is bound. Whatever prevents reading a 1 counts as prices without VAT.
bool ivaIncluidoPor(const QString& columna, const QString& valor)
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    const QVariant v = db->scalar(QStringLiteral("SELECT Iva_Incluido FROM Clientes WHERE %1 = ?").arg(columna), {valor});
    return v.isValid() && !v.isNull() && v.toLongLong() == 1;
}

} // namespace

bool Es_Iva_Incluido_Por_Codigo(const QString& codigo)
{
    return ivaIncluidoPor(QStringLiteral("Codigo"), codigo);
}

bool Es_Iva_Incluido_Por_Nombre(const QString& nombre)
{
    return ivaIncluidoPor(QStringLiteral("Nombre"), nombre);
}

Clientes::Facturar FacturarA(const QString& cliente, const QString& codigo)
{
    auto db = Basico::abreVentas();
    if (!db)
        return {cliente, codigo};
    return Clientes::Facturar_A(*db, cliente, codigo).value_or(Clientes::Facturar {cliente, codigo});
}

// Here the code filters: a right name with a wrong code gives nullopt, whereas Busca would still
// return the first customer of that name.
std::optional<Datos> Lee_Cliente(platform::Database& db, const QString& nombre, const QString& codigo)
{
    auto rs = codigo.isEmpty()
                  ? db.openRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Nombre = ?"), {nombre})
                  : db.openRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Nombre = ? AND Codigo = ?"),
                                     {nombre, codigo});
    if (!rs || rs->eof())
        return std::nullopt;
    auto t = [&](const char* c) { return textoParte(*rs, QString::fromUtf8(c)).value_or(QString()); };
    // Filled by position, so the order must follow the fields of Datos. Missing or Null columns
    // become empty strings.
    return Datos{t("Codigo"), t("Nombre"), t("Dni"), t("FacturarA"), t("Calle"),
                 t("Población"), t("Provincia"), t("CPostal"), t("Tfno1"), t("CodFacturarA")};
}

std::optional<Datos> Lee_Cliente(const QString& nombre, const QString& codigo)
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    return Lee_Cliente(*db, nombre, codigo);
}

std::optional<Datos> Lee_Parte(platform::Database& db, const QString& Nombre_Form, const QString& nombre,
                               const QString& codigo)
{
    if (!Universal::EsCompra(Nombre_Form))
        return Lee_Cliente(db, nombre, codigo);
    auto rs = codigo.isEmpty()
                  ? db.openRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ?"), {nombre})
                  : db.openRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE Proveedor = ? AND Codigo = ?"),
                                     {nombre, codigo});
    if (!rs || rs->eof())
        return std::nullopt;
    auto t = [&](const char* c) { return textoParte(*rs, QString::fromUtf8(c)).value_or(QString()); };
    // Same positional order as for customers: Cif takes the place of dni, and both invoice-to
    // fields stay empty for a supplier.
    return Datos{t("Codigo"), t("Proveedor"), t("Cif"), QString(), t("Calle"),
                 t("Población"), t("Provincia"), t("Cpostal"), t("Tfno1"), QString()};
}

std::optional<Datos> Lee_Parte(const QString& Nombre_Form, const QString& nombre, const QString& codigo)
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    return Lee_Parte(*db, Nombre_Form, nombre, codigo);
}

std::optional<QStringList> Formas_Pago(bool ticket)
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    auto rs = db->openRecordset(QStringLiteral("SELECT Nombre FROM FPago"));
    if (!rs)
        return std::nullopt;
    QStringList formas;
    for (; !rs->eof(); rs->moveNext())
        if (!rs->isNull(QStringLiteral("Nombre")))
            formas << rs->text(QStringLiteral("Nombre"));
    // Appended after the table's own rows, so a ticket gets these two even when FPago is empty.
    if (ticket)
        formas << QStringLiteral("Vale") << QStringLiteral("Mixta");
    return formas;
}

bool Permite_Alta_Clientes()
{
    return Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 6);
}

} // namespace Partes
