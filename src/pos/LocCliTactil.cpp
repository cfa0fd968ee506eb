/*
 * Searches customers in the sales database and supplies the lists that go with that search.
 * Localizar turns the filled filters into one SELECT with bound values and takes its sort column
 * from Campo_Orden, which reads the same table of labels that Entradas_Orden lists. Localizar and
 * Carga_Listas each open their own connection and return empty results if it fails.
 */
#include "pos/LocCliTactil.h"

#include <utility>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/LocArts.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/query.h"

namespace LocCliTactil {

namespace {

// Label shown, then column sorted by; they differ for some, as "Teléfono" sorts by Tfno1 and
// "Dirección" by Calle.
const std::vector<std::pair<QString, QString>>& locCliOrdenes()
{
    static const std::vector<std::pair<QString, QString>> ordenes {
        {QStringLiteral("Nombre"), QStringLiteral("Nombre")},       {QStringLiteral("Población"), QStringLiteral("Población")},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia")}, {QStringLiteral("Teléfono"), QStringLiteral("Tfno1")},
        {QStringLiteral("Código"), QStringLiteral("Codigo")},       {QStringLiteral("Dni/Cif"), QStringLiteral("DNI")},
        {QStringLiteral("Dirección"), QStringLiteral("Calle")}};
    return ordenes;
}

} // namespace

QStringList Entradas_Orden(bool Usa_Codigos)
{
    QStringList l;
    for (const auto& o : locCliOrdenes())
        l << o.first;
    if (Usa_Codigos)
        l << QStringLiteral("Código");
    return l;
}

QString Campo_Orden(const QString& Entrada)
{
    // The first match wins, so the repeated "Código" entry sorts by the same column.
    for (const auto& o : locCliOrdenes())
        if (o.first == Entrada)
            return o.second;
    return QStringLiteral("Nombre");
}

std::vector<Fila> Localizar(const Filtros& f, const QString& Orden)
{
    QStringList condiciones;
    QVariantList valores;
    // Adds a condition and its value together, which keeps the values in the order of the
    // placeholders.
    const auto contiene = [&](const QString& texto, const char* columna) {
        if (texto.isEmpty())
            return;
        condiciones << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QString::fromUtf8(columna));
        valores << LocArts::Patron_Contiene(texto);
    };
    contiene(f.Nombre, "Nombre");
    contiene(f.Poblacion, "Población");
    contiene(f.Provincia, "Provincia");
    if (!f.Telefono.isEmpty()) {
        condiciones << QStringLiteral("(Tfno1 = ? OR Tfno2 = ? OR Movil = ? OR Fax = ?)");
        // One value for each of the four placeholders.
        valores << f.Telefono << f.Telefono << f.Telefono << f.Telefono;
    }
    if (!f.Cif.isEmpty()) {
        condiciones << QStringLiteral("DNI = ?");
        valores << f.Cif;
    }
    if (!f.Codigo.isEmpty()) {
        condiciones << QStringLiteral("Codigo = ?");
        valores << f.Codigo;
    }
    QString sql = QStringLiteral("SELECT Codigo, Nombre, Calle, Población, Tfno1, Provincia, DNI FROM Clientes");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // A column name cannot be bound, so it is joined in; Campo_Orden returns only names fixed in
    // the code, whatever text it receives.
    sql += QStringLiteral(" ORDER BY ") + Campo_Orden(Orden);
    std::vector<Fila> filas;
    auto db = Basico::abreVentas();
    if (!db)
        return filas;
    auto q = db->prepare(sql);
    if (!q || !q->bind(valores))
        return filas;
    while (q->next()) {
        Fila fila;
        // The seven columns follow the order documented for Fila; the SELECT, this count and the
        // array size must change together.
        for (int i = 0; i < 7; ++i)
            fila[size_t(i)] = q->text(i);
        filas.push_back(std::move(fila));
    }
    return filas;
}

Listas Carga_Listas()
{
    Listas l;
    auto db = Basico::abreVentas();
    if (!db)
        return l;
    const auto lee = [&db](const char* sql, QStringList& lista) {
        // A failed query leaves its own list empty and the others still load.
        lista << db->texts(QString::fromUtf8(sql)).value_or(QStringList{});
    };
    lee("SELECT Nombre FROM Clientes ORDER BY Nombre", l.Nombres);
    lee("SELECT DISTINCT Población FROM Clientes ORDER BY Población", l.Poblaciones);
    lee("SELECT DISTINCT Provincia FROM Clientes ORDER BY Provincia", l.Provincias);
    lee("SELECT Codigo FROM Clientes ORDER BY Codigo", l.Codigos);
    return l;
}

bool Puede_Crear_Clientes()
{
    return Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::GestionClientes);
}

} // namespace LocCliTactil
