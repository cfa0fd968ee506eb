/*
 * Reads the seller names and the drawer openings, and counts the openings per seller. The
 * overloads without a database open it themselves and hand it to the ones that run the query.
 * Stamps are digit texts with the year first, so a range compares as text and the date and hour
 * are cut out by position.
 */
#include "pos/Aperturas.h"

#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "platform/database.h"

namespace Aperturas {

QStringList Carga_Dependientes(platform::Database& ventas)
{
    QStringList nombres;
    auto rs = ventas.openRecordset(QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"));
    for (; rs && !rs->eof(); rs->moveNext())
        nombres << rs->value(QStringLiteral("Nombre")).toString();
    return nombres;
}

QStringList Carga_Dependientes()
{
    auto ventas = Basico::abreVentas();
    return ventas ? Carga_Dependientes(*ventas) : QStringList();
}

std::optional<Resultado> Busca_Aperturas(platform::Database& cajon, const QDate& inicio, const QDate& fin,
                                         const QString& usuario, const QStringList& dependientes)
{
    // Stamps and names compare exactly, as texts.
    QString sql = QStringLiteral(
        "SELECT Usuario, Fecha FROM Aperturas WHERE Fecha COLLATE BINARY >= ? AND Fecha COLLATE BINARY <= ?");
    // Whole days fit between these ends: for 5 March 2024 they are "202403050000" and
    // "202403059999", and the stamp "20240305235959" falls inside because "2359" sorts before
    // "9999".
    QVariantList parametros {inicio.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000"),
                             fin.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("9999")};
    if (!usuario.isEmpty()) {
        sql += QStringLiteral(" AND Usuario COLLATE BINARY = ?");
        parametros << usuario;
    }
    auto rs = cajon.openRecordset(sql, parametros);
    if (!rs)
        return std::nullopt;
    Resultado r;
    for (const QString& d : dependientes)
        r.totales.push_back({d, 0});
    for (; !rs->eof(); rs->moveNext()) {
        const QString u = rs->value(QStringLiteral("Usuario")).toString();
        const QString f = rs->value(QStringLiteral("Fecha")).toString();
        // "20240305143059" gives "05/03/2024" and "14:30:59".
        r.filas.push_back({u, f.mid(6, 2) + u'/' + f.mid(4, 2) + u'/' + f.left(4),
                           f.mid(8, 2) + u':' + f.mid(10, 2) + u':' + f.mid(12, 2)});
        // No early exit: a name repeated in the list is counted in each of its totals, and a user
        // missing from it is listed but adds to none.
        for (Total& t : r.totales)
            if (t.Dependiente == u)
                ++t.Aperturas;
    }
    return r;
}

std::optional<Resultado> Busca_Aperturas(const QDate& inicio, const QDate& fin, const QString& usuario,
                                         const QStringList& dependientes)
{
    auto cajon = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Cajon.mdb")));
    if (!cajon)
        return std::nullopt;
    return Busca_Aperturas(*cajon, inicio, fin, usuario, dependientes);
}

} // namespace Aperturas
