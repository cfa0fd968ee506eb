/*
 * Looks up phone numbers of customers and suppliers by name, by number or by both.
 * Localiza_Telefonos opens the database once and runs telAnade on Clientes and then on
 * Proveedores; both calls append to one list, which gives the customers-first order. When the
 * database does not open, the result is an empty list, not nullopt.
 */
#include "masters/Telefonos.h"

#include "foundation/base_ventas.h"
#include "masters/LocArts.h"
#include "platform/database.h"

namespace Telefonos {

namespace {

struct Campo_Telefono {
    const char* columna;
    const char* tipo;
};
const Campo_Telefono kCamposTelefono[] = {{"Tfno1", "Tfno1"}, {"Tfno2", "Tfno2"}, {"Movil", "Móvil"}, {"Fax", "Fax"}};

// At least one of the two texts must be non-empty, or the WHERE clause has no condition;
// Localiza_Telefonos checks this before calling. Table and column names go into the SQL text
// itself, the searched texts are bound as values.
void telAnade(platform::Database& db, const QString& tabla, const QString& columnaNombre, const QString& nombre,
              const QString& telefono, bool proveedor, std::vector<Numero>& lista)
{
    QStringList condiciones;
    QVariantList valores;
    if (!nombre.isEmpty()) {
        condiciones << columnaNombre + QStringLiteral(" LIKE ? ESCAPE '\\'");
        valores << LocArts::Patron_Contiene(nombre);
    }
    if (!telefono.isEmpty()) {
        condiciones << QStringLiteral("(Tfno1 = ? OR Tfno2 = ? OR Movil = ? OR Fax = ?)");
        valores << telefono << telefono << telefono << telefono;
    }
    auto rs = db.openRecordset(QStringLiteral("SELECT %1 AS Nombre, Tfno1, Tfno2, Movil, Fax FROM %2 WHERE %3 ORDER BY rowid")
                                   .arg(columnaNombre, tabla, condiciones.join(QStringLiteral(" AND "))),
                               valores);
    for (; rs && !rs->eof(); rs->moveNext()) {
        // A row found by one number still yields its others: a customer found by Tfno1 who also
        // has a Fax gives two entries.
        for (const Campo_Telefono& c : kCamposTelefono) {
            const QString columna = QString::fromLatin1(c.columna);
            if (rs->isNull(columna))
                continue;
            const QString numero = rs->text(columna);
            if (!proveedor && numero.trimmed().isEmpty())
                continue;
            lista.push_back({rs->text(QStringLiteral("Nombre")), numero, QString::fromUtf8(c.tipo)});
        }
    }
}

} // namespace

std::optional<std::vector<Numero>> Localiza_Telefonos(const QString& Nombre, const QString& Telefono)
{
    if (Nombre.isEmpty() && Telefono.isEmpty())
        return std::nullopt;
    std::vector<Numero> lista;
    if (auto db = Basico::abreVentas()) {
        telAnade(*db, QStringLiteral("Clientes"), QStringLiteral("Nombre"), Nombre, Telefono, false, lista);
        telAnade(*db, QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), Nombre, Telefono, true, lista);
    }
    return lista;
}

} // namespace Telefonos
