/*
 * Follows a voucher from being chosen to being redeemed, freed, changed or deleted. Its row lives
 * in table Vales of an attached yearly file, while two tables of the main file tie it to
 * documents: Vales_Canjes to the one that redeemed it, Vales_Emisiones to the one that issued it.
 * Redeeming stamps FEfecto and notes the document, and freeing reads that note to clear the stamp.
 * No transaction is opened here, so after a failure the caller must undo the statements that had
 * already run.
 */
#include "sales/Vales_Canje.h"

#include <algorithm>
#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/query.h"
#include "sales/Anos_Adjuntos.h"
#include "sales/Documento_Enviado.h"

namespace Vales {

namespace {

Selector_Vale& valesCanjeSelector()
{
    static Selector_Vale selector;
    return selector;
}

} // namespace

void Instala_Selector_Vale(Selector_Vale selector)
{
    valesCanjeSelector() = std::move(selector);
}

bool Hay_Selector_Vale()
{
    return bool(valesCanjeSelector());
}

std::optional<Vale_Elegido> Elige_Vale()
{
    if (!valesCanjeSelector())
        return std::nullopt;
    // The first parentheses fetch the stored function and the second run it; calling an empty
    // std::function would throw, hence the test above.
    auto vale = valesCanjeSelector()();
    // A stored amount outside the money range (an old or damaged file) pays nothing.
    if (vale && !(vale->Importe > 0 && Basico::Importe_Valido(vale->Importe, true))) {
        // Zero, negative and NaN amounts end here too, as the negated test turns away whatever
        // does not compare greater than 0.
        platform::aviso(QStringLiteral("El vale %1 tiene un importe no válido (%2) y no se puede canjear.")
                            .arg(vale->Numero)
                            .arg(Basico::Importe_SQL(vale->Importe)));
        return std::nullopt;
    }
    return vale;
}

std::optional<bool> Canjea_Vale(platform::Database& db, const QString& esquema, const Vale_Elegido& vale, const QDate& fecha,
                                const QString& documento)
{
    // The schema name is pasted into the SQL text, where a placeholder cannot stand, so any name
    // but these four, compared with case, is refused before a statement is built.
    static const QStringList esquemas {QStringLiteral("ano"), QStringLiteral("anomov"), QStringLiteral("anoorig"), QStringLiteral("anovale")};
    if (!esquemas.contains(esquema))
        return std::nullopt;
    // Testing FEfecto inside the UPDATE makes check and mark one step: a second redemption of the
    // same voucher matches no row instead of overwriting the first date.
    const QString sql = QStringLiteral("UPDATE %1.Vales SET FEfecto = ? WHERE ID = ? AND (FEfecto IS NULL OR FEfecto = '')").arg(esquema);
    if (!db.execute(sql, {fecha.toString(QStringLiteral("yyyyMMdd")), vale.ID}))
        return std::nullopt;
    // Read before the INSERT below, which would replace the count.
    if (db.rowsAffected() == 0)
        return false;
    // Without a document or the table the voucher is still redeemed, but Libera_Vales has no note
    // to free it by. A failed INSERT gives nullopt with FEfecto already stamped.
    if (!documento.isEmpty() && db.tableExists(kTablaCanjes)
        && !db.execute(QStringLiteral("INSERT INTO main.Vales_Canjes (Ano, ID, Documento) VALUES (?, ?, ?)"),
                       {vale.Ano, vale.ID, documento}))
        return std::nullopt;
    return true;
}

bool Libera_Vales(platform::Database& db, const QString& esquema, int ano, const QString& documento)
{
    if (!db.tableExists(kTablaCanjes))
        return true;
    // COUNT(*) gives a row even when nothing matches, so an invalid value means the query failed,
    // while 0 means this yearly file has no table Vales.
    const QVariant tabla = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = 'Vales'"), {esquema});
    if (!tabla.isValid())
        return false;
    if (tabla.toLongLong() == 0)
        return true;
    // The vouchers are freed first because the subquery finds them through the notes; deleting the
    // notes before would leave FEfecto set. The && keeps the notes when the UPDATE fails.
    return db.execute(QStringLiteral("UPDATE %1.Vales SET FEfecto = NULL WHERE ID IN (SELECT ID FROM main.Vales_Canjes WHERE Ano = ? "
                                     "AND Documento = ?)")
                          .arg(esquema),
                      {ano, documento})
           && db.execute(QStringLiteral("DELETE FROM main.Vales_Canjes WHERE Ano = ? AND Documento = ?"), {ano, documento});
}

bool Anota_Emision(platform::Database& db, int ano, qint32 id, const QString& documento)
{
    // (made by the first return given as a voucher)
    if (!db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.Vales_Emisiones (Ano INT, ID LONG, Documento VARCHAR(50))")))
        return false;
    return db.execute(QStringLiteral("INSERT INTO main.Vales_Emisiones (Ano, ID, Documento) VALUES (?, ?, ?)"), {ano, id, documento});
}

// A second run skips the returns already noted. A return with no matching voucher is passed over
// without failing and tried again next time.
bool Anota_Emisiones_Guardadas(platform::Database& db, const QString& esquema, int ano)
{
    const auto hay = [&db, &esquema](const char* tabla) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ?"),
                         {esquema, QString::fromLatin1(tabla)})
                   .toLongLong()
               > 0;
    };
    // A failed lookup also reads as 0, so the error kind tells a missing table, where there is
    // nothing to note, from a failure.
    if (!hay("Vales") || !hay("GralTicket"))
        return db.lastErrorKind() == platform::DbError::None;
    const bool anotadas = db.tableExists(kTablaEmisiones);
    struct Devolucion {
        QString documento, fecha, cliente;
        qint64 uno = 0, dos = 0;
    };
    std::vector<Devolucion> devoluciones;
    {
        auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Fecha, COALESCE(Cliente, ''), TotalMon1, TotalMon2, Pago FROM "
                                           "%1.GralTicket WHERE TotalMon1 < 0 AND Numero IS NOT NULL ORDER BY rowid")
                                .arg(esquema));
        if (!q || !q->bind({}))
            return false;
        while (q->next()) {
            const QString pago = q->text(6).trimmed();
            // The first character of Pago is dropped before comparing: "1Vale" and "1VALE" match,
            // while a bare "Vale" leaves "ale" and does not.
            if (pago.mid(1).compare(QStringLiteral("Vale"), Qt::CaseInsensitive) != 0)
                continue;
            const QDate fecha = QDate::fromString(q->text(2).left(10), QStringLiteral("yyyy-MM-dd"));
            if (!fecha.isValid())
                continue;
            // Amounts change sign and become whole cents, so a TotalMon1 of -12.35 gives 1235; the
            // voucher may match either of the two totals.
            devoluciones.push_back({Universal::Escribe_Enlace(QStringLiteral("Ticket"), q->integer(0), q->text(1), ano),
                                    fecha.toString(QStringLiteral("yyyyMMdd")), q->text(3), std::llround(-q->number(4) * 100),
                                    std::llround(-q->number(5) * 100)});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    for (const Devolucion& d : devoluciones) {
        if (anotadas || db.tableExists(kTablaEmisiones)) {
            const QVariant ya = db.scalar(QStringLiteral("SELECT 1 FROM main.Vales_Emisiones WHERE Documento = ? LIMIT 1"), {d.documento});
            if (db.lastErrorKind() != platform::DbError::None)
                return false;
            if (ya.isValid())
                continue;
        }
        // The exclusion is added only once the table exists, as naming a missing one would make
        // the statement fail; its year is bound only with it.
        const QString libres = db.tableExists(kTablaEmisiones) ? QStringLiteral(" AND ID NOT IN (SELECT ID FROM main.Vales_Emisiones WHERE Ano = ?)")
                                                               : QString();
        QVariantList valores {d.fecha, d.cliente, d.uno, d.dos};
        if (!libres.isEmpty())
            valores << ano;
        // Two returns of one customer, day and amount with vouchers 7 and 8: the first takes 7,
        // noted at once, and the second finds 7 excluded and takes 8.
        const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM %1.Vales WHERE Fecha = ? AND COALESCE(Cliente, '') = ? AND "
                                                     "ROUND(Importe * 100) IN (?, ?)%2 ORDER BY ID LIMIT 1")
                                          .arg(esquema, libres),
                                      valores);
        if (db.lastErrorKind() != platform::DbError::None)
            return false;
        if (id.isValid() && !Anota_Emision(db, ano, qint32(id.toLongLong()), d.documento))
            return false;
    }
    return true;
}

std::optional<bool> Emitio_Vale(platform::Database& db, const QString& documento)
{
    if (!db.tableExists(kTablaEmisiones))
        return db.lastErrorKind() == platform::DbError::None ? std::optional<bool>(false) : std::nullopt;
    const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM main.Vales_Emisiones WHERE Documento = ? LIMIT 1"), {documento});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return hay.isValid();
}

namespace {

// The vouchers of year `ano` under `esquema` that `documento` issued: `Canjeado` names one
// redeemed; with none and `borra`, they are deleted.
Emitidos_Anulados valesCanjeEmitidos(platform::Database& db, const QString& esquema, int ano, const QString& documento, bool borra)
{
    Emitidos_Anulados r;
    if (!db.tableExists(kTablaEmisiones)) {
        r.ok = db.lastErrorKind() == platform::DbError::None;
        return r;
    }
    const QVariant tabla = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = 'Vales'"), {esquema});
    if (!tabla.isValid())
        return r;
    if (tabla.toLongLong() == 0) {
        r.ok = true;
        return r;
    }
    const QString emitidos = QStringLiteral("SELECT ID FROM main.Vales_Emisiones WHERE Ano = ? AND Documento = ?");
    const QVariant canjeado = db.scalar(QStringLiteral("SELECT Numero FROM %1.Vales WHERE ID IN (%2) AND COALESCE(FEfecto, '') <> '' "
                                                       "ORDER BY Numero LIMIT 1")
                                            .arg(esquema, emitidos),
                                        {ano, documento});
    if (db.lastErrorKind() != platform::DbError::None)
        return r;
    // A redeemed voucher is an answer, not an error: ok is true and nothing is deleted, so callers
    // must look at Canjeado as well.
    if (canjeado.isValid()) {
        r.ok = true;
        r.Canjeado = qint32(canjeado.toLongLong());
        return r;
    }
    // Without borra, ok only says the deletion may go ahead. With it the vouchers go before their
    // notes, which the subquery needs to find them.
    r.ok = !borra
           || (db.execute(QStringLiteral("DELETE FROM %1.Vales WHERE ID IN (%2)").arg(esquema, emitidos), {ano, documento})
               && db.execute(QStringLiteral("DELETE FROM main.Vales_Emisiones WHERE Ano = ? AND Documento = ?"), {ano, documento}));
    return r;
}

} // namespace

Emitidos_Anulados Anula_Emitidos(platform::Database& db, const QString& esquema, int ano, const QString& documento)
{
    return valesCanjeEmitidos(db, esquema, ano, documento, true);
}

Anos_Vales Anos_De_Vales(platform::Database& db, Anos_Vales esquemas, int ano)
{
    // For 2023 with 2023 and 2025 given, 2024 and 2026 are added if attached and 2025 keeps its
    // alias. The year `ano` itself is not added, so the caller must pass it.
    for (const int y : {ano + 1, ano + 2, ano + 3}) {
        const QString e = Universal::Esquema_Del_Ano(db, y);
        if (!e.isEmpty() && std::none_of(esquemas.begin(), esquemas.end(), [y](const auto& x) { return x.second == y; }))
            esquemas.emplace_back(e, y);
    }
    return esquemas;
}

Emitidos_Anulados Anula_Emitidos(platform::Database& db, const Anos_Vales& esquemas, const QString& documento)
{
    // Every year looked at before any is changed.
    for (const auto& [esquema, ano] : esquemas) {
        const Emitidos_Anulados r = valesCanjeEmitidos(db, esquema, ano, documento, false);
        if (!r.ok || r.Canjeado)
            return r;
    }
    Emitidos_Anulados r;
    r.ok = true;
    for (const auto& [esquema, ano] : esquemas)
        if (r = valesCanjeEmitidos(db, esquema, ano, documento, true); !r.ok)
            return r;
    return r;
}

Emitidos_Ajustados Ajusta_Emitidos(platform::Database& db, const Anos_Vales& esquemas, const QString& documento, double Importe)
{
    Emitidos_Ajustados r;
    // Every year looked at before any is changed.
    for (const auto& [esquema, ano] : esquemas) {
        const Emitidos_Anulados x = valesCanjeEmitidos(db, esquema, ano, documento, false);
        if (!x.ok || x.Canjeado) {
            r.ok = x.ok;
            r.Canjeado = x.Canjeado;
            return r;
        }
    }
    // The check above also passes when the table is missing, but the queries below name it.
    if (!db.tableExists(kTablaEmisiones)) {
        r.ok = db.lastErrorKind() == platform::DbError::None;
        return r;
    }
    // Rounded once to the active currency's decimals, two when they are unknown, so each voucher
    // stores the same figure.
    const double importe = Monedas::Redondea_Decimales(Importe, Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2));
    for (const auto& [esquema, ano] : esquemas) {
        const QVariant tabla = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = 'Vales'"), {esquema});
        if (!tabla.isValid())
            return r;
        if (tabla.toLongLong() == 0)
            continue;
        const QString emitidos = QStringLiteral("SELECT ID FROM main.Vales_Emisiones WHERE Ano = ? AND Documento = ?");
        auto q = db.prepare(QStringLiteral("SELECT ID, Numero FROM %1.Vales WHERE ID IN (%2)").arg(esquema, emitidos));
        if (!q || !q->bind({ano, documento}))
            return r;
        std::vector<std::pair<qint32, qint32>> vales;
        while (q->next())
            vales.emplace_back(qint32(q->integer(0)), qint32(q->integer(1)));
        if (vales.empty())
            continue;
        if (!db.execute(QStringLiteral("UPDATE %1.Vales SET Importe = ? WHERE ID IN (%2)").arg(esquema, emitidos), {importe, ano, documento}))
            return r;
        // Cambiados and Anos are filled in step: the year at one index belongs to the voucher at
        // the same index.
        for (const auto& v : vales) {
            r.Cambiados.push_back(v);
            r.Anos.push_back(ano);
        }
    }
    // Left false until here: a failure in a later year returns with Cambiados already holding the
    // vouchers of the earlier ones.
    r.ok = true;
    return r;
}

bool Libera_Vales(platform::Database& db, const Anos_Vales& esquemas, const QString& documento)
{
    for (const auto& [esquema, ano] : esquemas)
        if (!Libera_Vales(db, esquema, ano, documento))
            return false;
    return true;
}

} // namespace Vales
