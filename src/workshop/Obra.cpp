/*
 * Reads, lists, saves and deletes the labour rates in MObra and works out their linked prices.
 * Where an operation has two forms, the one given a connection does the work; the other opens the
 * sales database through conVentasObra and returns a fallback when that fails. A price without a
 * value is nullopt in a Tarifa and Null in the table, and obraReal and obraValor convert between
 * the two. Saving and deleting each run in a transaction, while Calcula_Precios touches no
 * database.
 */
#include "workshop/Obra.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "masters/LocArts.h"
#include "platform/database.h"

namespace Obra {

namespace {

// Keeps a Null price apart from a stored 0.
std::optional<double> obraReal(const platform::Recordset& rs, const QString& campo)
{
    if (rs.isNull(campo))
        return std::nullopt;
    return rs.number(campo);
}

QVariant obraValor(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

QString obraFallo(const QString& que, platform::Database& db)
{
    const QString causa = db.lastError();
    return causa.isEmpty() ? que : que + QStringLiteral("\n") + causa;
}

Resultado_Grabar obraNombreVacio()
{
    Resultado_Grabar r;
    r.estado = Resultado_Grabar::Nombre_Vacio;
    r.mensaje = QStringLiteral("No puede dejarse el nombre en blanco.");
    return r;
}

// Callers name R themselves, since a fallback such as std::nullopt does not tell the result type.
// The connection closes when this returns, so trabajo must not hand back anything that still
// refers to it.
template <typename R, typename F>
R conVentasObra(F trabajo, R sinBase)
{
    auto db = Basico::abreVentas();
    return db ? trabajo(*db) : sinBase;
}

} // namespace

std::optional<Tarifa> Lee_Tarifa(platform::Database& ventas, qint32 ID, bool* leido)
{
    auto rs = ventas.openRecordset(QStringLiteral("SELECT * FROM MObra WHERE ID = ?"), {ID});
    // Set before the test for an empty result, so a missing rate gives nullopt with `leido` true.
    if (leido)
        *leido = bool(rs);
    if (!rs || rs->eof())
        return std::nullopt;
    Tarifa t;
    t.ID = ID;
    t.Nombre = rs->text(QStringLiteral("Nombre"));
    t.PVP1Hora = obraReal(*rs, QStringLiteral("PVP1Hora"));
    t.PVP1HoraIva = obraReal(*rs, QStringLiteral("PVP1HoraIva"));
    t.PVP2Hora = obraReal(*rs, QStringLiteral("PVP2Hora"));
    t.PVP2HoraIva = obraReal(*rs, QStringLiteral("PVP2HoraIva"));
    return t;
}

std::optional<Tarifa> Lee_Tarifa(qint32 ID, bool* leido)
{
    // Needed for a database that does not open, because the form that sets the flag is then never
    // called.
    if (leido)
        *leido = false;
    return conVentasObra<std::optional<Tarifa>>([&](platform::Database& db) { return Lee_Tarifa(db, ID, leido); },
                                                std::nullopt);
}

Precios Calcula_Precios(Caja dejada, double valor, double t1, double t2, double k, double Decimales1,
                        double Decimales2)
{
    // Both taxes apply to the same base and do not compound: 21 and 5 give 1.26.
    const double r = t1 * 0.01 + 1 + t2 * 0.01;
    const auto d1 = [&](double v) { return Monedas::Redondea_Decimales(v, Decimales1); };
    const auto d2 = [&](double v) { return Monedas::Redondea_Decimales(v, Decimales2); };
    Precios p;
    switch (dejada) {
    case Caja::PVP1:
    case Caja::PVP1Iva: {
        double base = valor;
        if (dejada == Caja::PVP1) {
            p.PVP1Iva = d1(valor * r);
        } else {
            p.PVP1 = d1(valor / r);
            // With r = 1.21 and two decimals, 100 with taxes becomes 82.64, and the other currency
            // starts from that 82.64.
            base = *p.PVP1;
        }
        // k is the amount of currency 1 per unit of currency 2, so 100 with k = 2 gives 50. With k
        // = 0 both prices stay nullopt and nothing is divided by zero.
        if (k != 0) {
            p.PVP2 = d2(base / k);
            // Taxes go on the unrounded quotient, not on the rounded PVP2. With base 11, k = 3, r
            // = 1.21 and no decimals, both prices come out as 4, where 4 x 1.21 would round to 5.
            p.PVP2Iva = d2((base / k) * r);
        }
        break;
    }
    case Caja::PVP2:
    case Caja::PVP2Iva: {
        double base = valor;
        if (dejada == Caja::PVP2) {
            p.PVP2Iva = d2(valor * r);
        } else {
            p.PVP2 = d2(valor / r);
            base = *p.PVP2;
        }
        // The mirror of the case above: currency 2 to 1 multiplies by k, so 50 with k = 2 gives
        // 100.
        if (k != 0) {
            p.PVP1 = d1(base * k);
            p.PVP1Iva = d1((base * k) * r);
        }
        break;
    }
    }
    return p;
}

Resultado_Grabar Graba_Tarifa(platform::Database& ventas, const Tarifa& tarifa, bool sobreescribir)
{
    if (tarifa.Nombre.isEmpty())
        return obraNombreVacio();
    Resultado_Grabar r;
    const QString noGrabada = QStringLiteral("No se pudo grabar la mano de obra.");
    // Opened before the name lookup, so the test, the new ID and the write see the same table
    // state.
    platform::Transaction tr(ventas);
    if (!tr.ok()) {
        r.mensaje = obraFallo(noGrabada, ventas);
        return r;
    }
    // The rowid order makes the choice definite when several rows share the name.
    const QVariant conNombre = ventas.scalar(QStringLiteral("SELECT ID FROM MObra WHERE Nombre = ? ORDER BY rowid LIMIT 1"),
                                             {tarifa.Nombre});
    // An invalid value can mean no such row or a failed query, and the error kind tells them
    // apart. Without this test a failed lookup would pass for a free name.
    if (!conNombre.isValid() && ventas.lastErrorKind() != platform::DbError::None) {
        r.mensaje = obraFallo(noGrabada, ventas);
        return r;
    }
    qint32 id = tarifa.ID;
    bool nueva = id == -1;
    // Finding the name on the rate's own row is no clash, so a rate can be saved under its current
    // name.
    if (conNombre.isValid() && conNombre.toInt() != id) {
        if (!sobreescribir) {
            r.estado = Resultado_Grabar::Nombre_Existe;
            r.ID = conNombre.toInt();
            return r;
        }
        // The write moves to the row that holds the name. If rate 4 is saved under the name of
        // rate 7, row 7 is updated and row 4 is left as it was.
        id = conNombre.toInt();
        nueva = false;
    }
    // The order must match the column lists of both statements below: the two prices without
    // taxes, then the two with them. The ID is added last, as the INSERT's final column or the
    // UPDATE's condition.
    const QVariantList precios {tarifa.Nombre, obraValor(tarifa.PVP1Hora), obraValor(tarifa.PVP2Hora),
                                obraValor(tarifa.PVP1HoraIva), obraValor(tarifa.PVP2HoraIva)};
    bool escrito = false;
    if (nueva) {
        const QVariant maximo = ventas.scalar(QStringLiteral("SELECT Max(ID) FROM MObra"));
        if (!maximo.isValid() && ventas.lastErrorKind() != platform::DbError::None) {
            r.mensaje = obraFallo(noGrabada, ventas);
            return r;
        }
        // A highest ID of 12 gives 13, and an empty table gives 1.
        id = maximo.isValid() ? maximo.toInt() + 1 : 1;
        escrito = ventas.execute(QStringLiteral("INSERT INTO MObra (Nombre, PVP1Hora, PVP2Hora, PVP1HoraIva, PVP2HoraIva, ID) "
                                                "VALUES (?, ?, ?, ?, ?, ?)"),
                                 precios + QVariantList {id});
    } else {
        escrito = ventas.execute(QStringLiteral("UPDATE MObra SET Nombre = ?, PVP1Hora = ?, PVP2Hora = ?, PVP1HoraIva = ?, "
                                                "PVP2HoraIva = ? WHERE ID = ?"),
                                 precios + QVariantList {id});
        // An UPDATE that matches no row still succeeds, so the row count is what shows that the
        // rate is gone.
        if (escrito && ventas.rowsAffected() == 0) {
            r.estado = Resultado_Grabar::Desaparecida;
            r.mensaje = QStringLiteral("Dicha mano de obra ya no existe: se ha eliminado desde otro puesto.");
            return r;
        }
    }
    // The commit is tried only after a successful write. On failure r keeps its initial Fallo
    // state.
    if (!escrito || !tr.commit()) {
        r.mensaje = obraFallo(noGrabada, ventas);
        return r;
    }
    r.estado = Resultado_Grabar::Grabado;
    r.ID = id;
    return r;
}

Resultado_Grabar Graba_Tarifa(const Tarifa& tarifa, bool sobreescribir)
{
    Resultado_Grabar fallo;
    fallo.mensaje = QStringLiteral("No se pudo abrir la base de datos Ventas.mdb.");
    // Tested before opening, so an empty name gets its own message even when the database cannot
    // be opened.
    if (tarifa.Nombre.isEmpty())
        return obraNombreVacio();
    return conVentasObra<Resultado_Grabar>(
        [&](platform::Database& db) { return Graba_Tarifa(db, tarifa, sobreescribir); }, fallo);
}

QString Elimina_Tarifa(platform::Database& ventas, qint32 ID)
{
    platform::Transaction tr(ventas);
    // Each step runs only if the one before it succeeded. The number of rows deleted is not
    // checked, so an absent ID also returns the empty string.
    if (!tr.ok() || !ventas.execute(QStringLiteral("DELETE FROM MObra WHERE ID = ?"), {ID}) || !tr.commit())
        return obraFallo(QStringLiteral("No se pudo eliminar la mano de obra."), ventas);
    return QString();
}

QString Elimina_Tarifa(qint32 ID)
{
    return conVentasObra<QString>([&](platform::Database& db) { return Elimina_Tarifa(db, ID); },
                                  QStringLiteral("No se pudo abrir la base de datos Ventas.mdb."));
}

std::optional<std::vector<Fila_Lista>> Busca_Tarifas(platform::Database& ventas, const QString& texto,
                                                     const QString& Moneda)
{
    // Both SELECTs name their prices PVP and PVPIva, so the reading loop serves either currency.
    const bool una = Moneda == QLatin1String("1");
    QString sql = una ? QStringLiteral("SELECT Nombre, PVP1Hora AS PVP, PVP1HoraIva AS PVPIva, ID FROM MObra")
                      : QStringLiteral("SELECT Nombre, PVP2Hora AS PVP, PVP2HoraIva AS PVPIva, ID FROM MObra");
    QVariantList valores;
    if (!texto.isEmpty()) {
        sql += QStringLiteral(" WHERE Nombre LIKE ? ESCAPE '\\'");
        // Added together with its placeholder, so the bound values match the statement with or
        // without a filter.
        valores << LocArts::Patron_Contiene(texto);
    }
    sql += QStringLiteral(" ORDER BY Nombre");
    auto rs = ventas.openRecordset(sql, valores);
    if (!rs)
        return std::nullopt;
    std::vector<Fila_Lista> filas;
    for (; !rs->eof(); rs->moveNext())
        filas.push_back({rs->text(QStringLiteral("Nombre")), rs->value(QStringLiteral("PVP")),
                         rs->value(QStringLiteral("PVPIva")), qint32(rs->number(QStringLiteral("ID")))});
    return filas;
}

std::optional<std::vector<Fila_Lista>> Busca_Tarifas(const QString& texto, const QString& Moneda)
{
    return conVentasObra<std::optional<std::vector<Fila_Lista>>>(
        [&](platform::Database& db) { return Busca_Tarifas(db, texto, Moneda); }, std::nullopt);
}

QStringList Nombres_Tarifas(platform::Database& ventas)
{
    // A failed read gives an empty list, just as an empty table does.
    return ventas.texts(QStringLiteral("SELECT Nombre FROM MObra ORDER BY Nombre")).value_or(QStringList());
}

QStringList Nombres_Tarifas()
{
    return conVentasObra<QStringList>([](platform::Database& db) { return Nombres_Tarifas(db); }, QStringList());
}

std::optional<double> Precio_Hora(platform::Database& ventas, const QString& Nombre, const QString& Moneda,
                                  bool* encontrada)
{
    auto rs = ventas.openRecordset(Moneda == QLatin1String("1")
                                       ? QStringLiteral("SELECT PVP1Hora AS Precio FROM MObra WHERE Nombre = ? ORDER BY Nombre LIMIT 1")
                                       : QStringLiteral("SELECT PVP2Hora AS Precio FROM MObra WHERE Nombre = ? ORDER BY Nombre LIMIT 1"),
                                   {Nombre});
    // A failed query also counts as not found. A rate with a Null price sets `encontrada` to true
    // and still returns nullopt.
    const bool hay = rs && !rs->eof();
    if (encontrada)
        *encontrada = hay;
    if (!hay || rs->isNull(QStringLiteral("Precio")))
        return std::nullopt;
    return rs->number(QStringLiteral("Precio"));
}

} // namespace Obra
