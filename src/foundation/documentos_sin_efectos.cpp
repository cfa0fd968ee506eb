/*
 * Looks for documents and effects that no longer match once one database alone is put back from
 * its copy, and words them for the user. For each year concerned, the year's file is opened with
 * "Ventas.mdb" joined to it, one of the two being the copy, and SELECTs pick the rows present on
 * one side and absent on the other. Which file is restored decides the direction of the search.
 * The finds are gathered as plain records, sorted, and folded into runs of consecutive numbers; a
 * year that could not be read becomes a line of its own.
 */
#include "foundation/documentos_sin_efectos.h"

#include <QDate>

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Principal {

namespace {

const QString kVentas = QStringLiteral("Ventas.mdb");
// The record's type of a payment on account.
const QString kEntrega = QStringLiteral("Entrega");

// A document found on one side, whichever query found it. Payments on account use it too, with the
// payment's ID as `numero` and an empty `serie`.
struct Doc {
    int ano = 0;
    int orden = 0;   // the type's place in the list
    QString tipo;
    qint64 numero = 0;
    QString serie;
};

// Falls back to the type's own code when the table has no name for it, so that a line is still
// written.
QString nombreTipo(const QString& tipo)
{
    struct Nombre {
        const char* tipo;
        const char* nombre;
    };
    static const Nombre nombres[] = {{"Fact", "Factura"},
                                     {"Alb", "Albarán"},
                                     {"Ticket", "Ticket"},
                                     {"Pres", "Presupuesto"},
                                     {"Reps", "Parte de reparación"},
                                     {"Compras", "Factura de compra"},
                                     {"Ped", "Pedido"},
                                     {"ACompra", "Albarán de compra"},
                                     {"Entrega", "Entrega a cuenta"}};
    for (const Nombre& n : nombres)
        if (tipo == QLatin1String(n.tipo))
            return QString::fromUtf8(n.nombre);
    return tipo;
}

// Types outside the list, such as "Entrega", get 100 and so sort after the eight document types of
// the same year.
int ordenTipo(const QString& tipo)
{
    const int i = int(Esquema::Tipos_Sin_Traspasos().indexOf(tipo));
    return i >= 0 ? i : 100;
}

// The sale types the record of each day follows, and those numbered by the counters.
const QStringList& tiposRegistro()
{
    static const QStringList tipos = {QStringLiteral("Fact"), QStringLiteral("Alb"), QStringLiteral("Ticket")};
    return tipos;
}

// One line per run of consecutive numbers of a type, series and year.
QStringList lineas(std::vector<Doc> docs)
{
    // The year leads, then the type's place, so that the runs below find the numbers of one type
    // and series next to each other and ascending.
    const auto clave = [](const Doc& d) { return std::tie(d.ano, d.orden, d.tipo, d.serie, d.numero); };
    std::sort(docs.begin(), docs.end(), [&](const Doc& a, const Doc& b) { return clave(a) < clave(b); });
    // One sale can be found twice, by the day record and by the counter. A repeat must go before
    // the runs are built: 12, 12, 13 would break at the second 12, which is not 12 + 1.
    docs.erase(std::unique(docs.begin(), docs.end(), [&](const Doc& a, const Doc& b) { return clave(a) == clave(b); }), docs.end());
    QStringList l;
    for (size_t i = 0; i < docs.size();) {
        size_t j = i;
        // Numbers 5, 6, 7 and 9 of one type, series and year give two lines: j stops at 7 because
        // 9 is not 8, then i starts again at 9.
        while (j + 1 < docs.size() && docs[j + 1].ano == docs[i].ano && docs[j + 1].tipo == docs[i].tipo
               && docs[j + 1].serie == docs[i].serie && docs[j + 1].numero == docs[j].numero + 1)
            ++j;
        QString t = nombreTipo(docs[i].tipo) + QStringLiteral(" nº ") + QString::number(docs[i].numero);
        if (j > i)
            t += QStringLiteral(" a ") + QString::number(docs[j].numero);
        if (!docs[i].serie.trimmed().isEmpty())
            t += QStringLiteral(", serie ") + docs[i].serie;
        l << t + QStringLiteral(", año ") + QString::number(docs[i].ano);
        i = j + 1;
    }
    return l;
}

// Rows of (type, number, series) of a query; false when it could not be read.
bool lee(platform::Database& db, const QString& sql, const QVariantList& params, int ano, std::vector<Doc>& docs)
{
    auto q = db.prepare(sql);
    if (!q || !q->bind(params))
        return false;
    while (q->next()) {
        const QString tipo = q->text(0);
        docs.push_back({ano, ordenTipo(tipo), tipo, q->integer(1), q->text(2)});
    }
    // next() gives false both at the end and on an error, so the error kind tells a complete list
    // from a cut one.
    return q->lastErrorKind() == platform::DbError::None;
}

// Three answers: there, not there, or nullopt when the schema could not be read, which must not
// pass for a missing table. The alias goes into the text because a schema name cannot be bound as
// a parameter.
std::optional<bool> hayTabla(platform::Database& db, const QString& alias, const QString& tabla)
{
    const QVariant v = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE").arg(alias), {tabla});
    if (!v.isValid())
        return std::nullopt;
    return v.toLongLong() > 0;
}

// One year: its file `rutaAno` opened as the main file, "Ventas.mdb" (or its copy) `rutaVentas`
// joined as "v". `ventasRestaurada`: the copy is "Ventas.mdb"'s, else the year's.
bool revisaAno(const QString& rutaAno, const QString& rutaVentas, int ano, bool ventasRestaurada, std::vector<Doc>& docs)
{
    auto db = platform::Database::open(rutaAno);
    if (!db || !db->attach(rutaVentas, QStringLiteral("v")))
        return false;
    const auto registro = hayTabla(*db, QStringLiteral("v"), QStringLiteral("Cobros"));
    const auto contadores = hayTabla(*db, QStringLiteral("v"), QStringLiteral("Contadores"));
    if (!registro || !contadores)
        return false;
    const bool esteAno = ano == platform::Clock::today().year();
    for (const QString& tipo : Esquema::Tipos_Sin_Traspasos()) {
        const auto cabecera = hayTabla(*db, QStringLiteral("main"), QStringLiteral("Gral") + tipo);
        if (!cabecera)
            return false;
        if (!*cabecera)
            continue;
        const QString gral = QStringLiteral("main.Gral") + tipo;
        // Sales and the record of each day.
        if (*registro && tiposRegistro().contains(tipo)) {
            // A NULL series counts as '' on both sides; otherwise NULL = NULL would not match and
            // such documents would be reported. Reading from the record needs DISTINCT, since one
            // document can have several rows in Cobros, and passes over series that contain
            // character 31.
            const QString sql = ventasRestaurada
                ? QStringLiteral("SELECT ?, g.Numero, COALESCE(g.Serie, '') FROM %1 g WHERE NOT EXISTS (SELECT 1 FROM v.Cobros c "
                                 "WHERE c.Ano = ? AND c.Tipo = ? AND c.Numero = g.Numero AND COALESCE(c.Serie, '') = COALESCE(g.Serie, ''))")
                      .arg(gral)
                : QStringLiteral("SELECT DISTINCT ?, c.Numero, COALESCE(c.Serie, '') FROM v.Cobros c WHERE c.Ano = ? AND c.Tipo = ? "
                                 "AND instr(COALESCE(c.Serie, ''), char(31)) = 0 AND NOT EXISTS (SELECT 1 FROM %1 g WHERE "
                                 "g.Numero = c.Numero AND COALESCE(g.Serie, '') = COALESCE(c.Serie, ''))")
                      .arg(gral);
            if (!lee(*db, sql, {tipo, ano, tipo}, ano, docs))
                return false;
        }
        // This year's numbers and the counters: every save of this year raises its counter to its
        // number in the same unit of work (no counter yet: nothing of it saved before the copy).
        if (esteAno && *contadores) {
            // With the copy's counter at 120 and headers up to 123, the first form gives 121 to
            // 123; a missing counter counts as 0. The second form returns the counter and the
            // highest header number instead, in an order of columns that lee() does not read.
            const QString sql = ventasRestaurada
                ? QStringLiteral("SELECT ?, g.Numero, COALESCE(g.Serie, '') FROM %1 g WHERE g.Numero > COALESCE((SELECT "
                                 "MAX(k.Contador) FROM v.Contadores k WHERE k.Nombre_Form = ? AND COALESCE(k.Serie, '') = "
                                 "COALESCE(g.Serie, '')), 0)")
                      .arg(gral)
                : QStringLiteral("SELECT ?, COALESCE(k.Serie, ''), COALESCE(k.Contador, 0), (SELECT COALESCE(MAX(g.Numero), 0) "
                                 "FROM %1 g WHERE COALESCE(g.Serie, '') = COALESCE(k.Serie, '')) FROM v.Contadores k "
                                 "WHERE k.Nombre_Form = ?")
                      .arg(gral);
            if (ventasRestaurada) {
                if (!lee(*db, sql, {tipo, tipo}, ano, docs))
                    return false;
            } else {
                auto q = db->prepare(sql);
                if (!q || !q->bind({tipo, tipo}))
                    return false;
                // A counter at 57 over a highest number of 54 names 55, 56 and 57. At most 10000
                // numbers are taken for each counter row, which bounds the list when a counter is
                // far ahead.
                while (q->next())
                    for (qint64 n = q->integer(3) + 1; n <= q->integer(2) && n - q->integer(3) <= 10000; ++n)
                        docs.push_back({ano, ordenTipo(tipo), tipo, n, q->text(1)});
                if (q->lastErrorKind() != platform::DbError::None)
                    return false;
            }
        }
    }
    // Payments on account and the record.
    const auto entregas = hayTabla(*db, QStringLiteral("main"), QStringLiteral("Entregas_Saldo"));
    if (!entregas)
        return false;
    if (*registro && *entregas) {
        // A payment is matched by its ID alone, as it has no series. Payments of zero amount in
        // the year's file are left out.
        const QString sql = ventasRestaurada
            ? QStringLiteral("SELECT ?, e.ID, '' FROM main.Entregas_Saldo e WHERE COALESCE(e.Importe, 0) <> 0 AND NOT EXISTS "
                             "(SELECT 1 FROM v.Cobros c WHERE c.Ano = ? AND c.Tipo = ? AND c.Numero = e.ID)")
            : QStringLiteral("SELECT DISTINCT ?, c.Numero, '' FROM v.Cobros c WHERE c.Ano = ? AND c.Tipo = ? AND NOT EXISTS "
                             "(SELECT 1 FROM main.Entregas_Saldo e WHERE e.ID = c.Numero)");
        if (!lee(*db, sql, {kEntrega, ano, kEntrega}, ano, docs))
            return false;
    }
    return true;
}

// Takes exactly four digits and ".mdb" in any letter case: "2026.mdb" gives 2026. The digits are
// checked one by one because toInt alone would also accept "+026".
std::optional<int> anoDe(const QString& Nombre_Base)
{
    if (Nombre_Base.size() != 8 || !Nombre_Base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const int ano = Nombre_Base.left(4).toInt(&ok);
    if (!ok || !std::all_of(Nombre_Base.cbegin(), Nombre_Base.cbegin() + 4, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return ano;
}

} // namespace

QStringList Documentos_Sin_Efectos(const QString& Nombre_Base, const QString& Copia)
{
    const bool ventas = Nombre_Base.compare(kVentas, Qt::CaseInsensitive) == 0;
    const std::optional<int> anoBase = anoDe(Nombre_Base);
    if (!ventas && !anoBase)
        return {};
    std::vector<Doc> docs;
    QStringList sinRevisar;
    const QString rutaCopia = Basico::Ruta_Fichero(Copia);
    // A copy of "Ventas.mdb" is held against the yearly files, a copy of a year's file against
    // "Ventas.mdb" alone; `ventas` decides below which of the two paths is the copy.
    const QList<int> anos = ventas ? Basico::Anos_Con_Base(1, 9999) : QList<int> {*anoBase};
    for (const int ano : anos) {
        const QString nombreAno = Basico::Nombre_Base_Ano(ano);
        const QString rutaAno = ventas ? Basico::Ruta_Fichero(nombreAno) : rutaCopia;
        const QString rutaVentas = ventas ? rutaCopia : Basico::Ruta_Fichero(kVentas);
        // (nothing to disagree with when the other file is not there)
        if (!platform::fileExists(rutaAno) || !platform::fileExists(rutaVentas))
            continue;
        // Kept apart until the year is read whole: after a failure its partial finds are dropped
        // and a line says what could not be reviewed.
        std::vector<Doc> delAno;
        if (revisaAno(rutaAno, rutaVentas, ano, ventas, delAno))
            docs.insert(docs.end(), delAno.begin(), delAno.end());
        else
            sinRevisar << QStringLiteral("No se han podido revisar los documentos de %1.").arg(ventas ? nombreAno : kVentas);
    }
    return lineas(std::move(docs)) + sinRevisar;
}

QString Texto_Sin_Efectos(const QString& Nombre_Base, const QStringList& Documentos)
{
    if (Documentos.isEmpty())
        return QString();
    // The limit counts lines, not documents, and a run is one line: 43 lines show 40 and "... y 3
    // más.".
    constexpr int kMostrados = 40;
    QStringList l = Documentos.mid(0, kMostrados);
    if (Documentos.size() > kMostrados)
        l << QStringLiteral("... y %1 más.").arg(Documentos.size() - kMostrados);
    const bool ventas = Nombre_Base.compare(kVentas, Qt::CaseInsensitive) == 0;
    const QString cabecera = ventas
        ? QStringLiteral("Estos documentos, guardados después de la copia, siguen en los ficheros de cada año pero quedan sin "
                         "sus efectos (existencias, saldos, puntos, cobros y contadores) en %1; revíselos:")
              .arg(Nombre_Base)
        : QStringLiteral("Estos documentos, guardados después de la copia, no están en la copia de %1 aunque sus efectos "
                         "(existencias, saldos, puntos, cobros y contadores) siguen en %2; revíselos:")
              .arg(Nombre_Base, kVentas);
    return cabecera + QStringLiteral("\r\n") + l.join(QStringLiteral("\r\n"));
}

} // namespace Principal
