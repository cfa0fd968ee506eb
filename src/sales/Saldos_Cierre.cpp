/*
 * Purges, shifts and rebuilds the money figures behind the day closing. Depura_Cierres and
 * Traslada_Aperturas walk from a date's year to the current one and ask Alias_Ano for each yearly
 * file: an empty alias skips the year, while nullopt ends the walk with false. Years already
 * handled stay changed on the connection at that point, so the caller's unit of work has to undo
 * them. Depura_Documento turns a document's type and dates into the day from which Depura_Cierres
 * deletes. Suma_Cuentas_Ventas is separate and just reads, adding up payments by closing line.
 */
#include "sales/Saldos_Cierre.h"

#include "sales/Cobros_Registro.h"

#include <QFileInfo>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Ventas_Dia.h"

namespace Cierres {

namespace {

// A failed read gives an invalid value and counts as no table, so the callers skip that year
// instead of failing.
bool saldosHayTabla(platform::Database& db, const QString& alias)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list "
                                                "WHERE schema = ? AND name = 'Saldo' COLLATE NOCASE"),
                                 {alias});
    return v.isValid() && v.toInt() > 0;
}

} // namespace

std::optional<QString> Alias_Ano(platform::Database& db, int ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    if (!platform::fileExists(ruta))
        return QString();
    // The files joined read through a kept statement; whether one of them is the year's is kept
    // by the connection until it joins or lets go of a file.
    QString buscada;
    auto q = db.prepare(QStringLiteral("SELECT name, file FROM pragma_database_list"));
    while (q && q->next()) {
        const QString fichero = q->text(1);
        // SQLite lists in-memory and temporary databases with an empty file name; they cannot be a
        // yearly file.
        if (fichero.isEmpty())
            continue;
        const QString nombre = q->text(0);
        // The key holds alias, file and wanted path together, so an answer kept for one year's
        // path is not taken for another's.
        const QString hecho = QStringLiteral("Cierres::Alias_Ano|%1|%2|%3").arg(nombre, fichero, ruta);
        std::optional<bool> es = db.keptFact(hecho);
        if (!es) {
            if (buscada.isNull())
                buscada = QFileInfo(ruta).canonicalFilePath();
            // Canonical paths are compared because one file can be reached by different spellings
            // or through links.
            es = QFileInfo(fichero).canonicalFilePath() == buscada;
            db.keepFact(hecho, *es);
        }
        if (*es)
            return nombre;
    }
    // Ends the reading of the attached list before the attach below changes it.
    q.reset();
    const QString alias = QStringLiteral("saldos%1").arg(ano);
    if (!db.attach(ruta, alias))
        return std::nullopt;
    return alias;
}

bool Depura_Cierres(platform::Database& db, const QDate& fecha)
{
    const QDate hoy = platform::Clock::today();
    // Today alone is skipped here: a later day of this year still deletes from that day on, and a
    // date in a later year gives the loop no year to visit.
    if (!fecha.isValid() || fecha == hoy)
        return true;
    // In the yyyyMMdd form text order is date order, which the comparison with Fecha relies on.
    const QString desde = fecha.toString(QStringLiteral("yyyyMMdd"));
    for (int ano = fecha.year(); ano <= hoy.year(); ++ano) {
        const std::optional<QString> alias = Alias_Ano(db, ano);
        if (!alias)
            return false;
        if (alias->isEmpty())
            continue;
        if (saldosHayTabla(db, *alias)
            && !db.execute(QStringLiteral("DELETE FROM %1.Saldo WHERE Fecha >= ?").arg(*alias), {desde}))
            return false;
    }
    return true;
}

bool Traslada_Aperturas(platform::Database& db, const QDate& Fecha, const QString& Banco, qint64 Centimos)
{
    if (!Fecha.isValid() || Centimos == 0)
        return true;
    for (int ano = Fecha.year(); ano <= platform::Clock::today().year(); ++ano) {
        const std::optional<QString> alias = Alias_Ano(db, ano);
        if (!alias)
            return false;
        if (alias->isEmpty() || !saldosHayTabla(db, *alias))
            continue;
        // The day itself is left out because its opening precedes that day's movements.
        auto q = db.prepare(QStringLiteral("SELECT rowid, Saldo FROM %1.Saldo WHERE Banco = ? AND Fecha > ? AND Saldo IS NOT NULL")
                                .arg(*alias));
        if (!q || !q->bind({Banco, Fecha.toString(QStringLiteral("yyyyMMdd"))}))
            return false;
        // The rows are gathered first and updated once the query is released, so the read does not
        // run over its own writes.
        std::vector<std::pair<qint64, qint64>> filas;
        // Adds in whole cents: a stored 100.50 with Centimos -250 gives 10050 - 250 = 9800,
        // written back as 98.00.
        while (q->next())
            if (const auto c = Ventas_Dia::Centimos(q->number(1)))
                filas.emplace_back(q->integer(0), *c + Centimos);
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
        q.reset();
        for (const auto& [fila, saldo] : filas)
            if (!db.execute(QStringLiteral("UPDATE %1.Saldo SET Saldo = ? WHERE rowid = ?").arg(*alias), {double(saldo) / 100, fila}))
                return false;
    }
    return true;
}

Cuentas_Ventas Suma_Cuentas_Ventas(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie)
{
    Cuentas_Ventas c;
    // The bank sums need the payments alone: no totals by rate, no texts.
    Ventas_Dia::Opciones o;
    o.Albaranes_Cobrados = ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cierre_Albaranes));
    o.Albaranes = ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cobro_Total));
    const Ventas_Dia::Partes_Sumadas dia = Ventas_Dia::Suma_Partes(db, Desde, Hasta, Serie, o);
    std::optional<Ventas_Dia::Lugar_Efectivo> efectivo;
    for (const Ventas_Dia::Parte& leida : dia.Partes) {
        // A collected part with a payment method but a blank bank is moved to the cash's place;
        // the place is looked up once, at the first such part.
        const bool sinBanco = leida.Cobrado && leida.Banco.trimmed().isEmpty() && !leida.Forma.trimmed().isEmpty();
        if (sinBanco && !efectivo)
            efectivo = Ventas_Dia::Efectivo_De(db);
        const Ventas_Dia::Parte p = sinBanco ? Ventas_Dia::Sin_Lugar_En_Efectivo(leida, *efectivo) : leida;
        c.Sumas[p.Cuenta()] += p.Centimos;
        // This amount is already in Sumas under its own line; the field picks it out and does not
        // add to that sum.
        if (p.Cobrado && !p.Efectivo && FPago::Es_Banco_Caja(p.Banco.trimmed()))
            c.No_Efectivo_Caja += p.Centimos;
    }
    c.No_Leidos = dia.No_Leidos;
    return c;
}

bool Depura_Documento(platform::Database& db, const QString& NForm, const std::optional<QDate>& Anterior,
                      const std::optional<QDate>& Nueva)
{
    const bool cuenta = NForm == QLatin1String("Ticket") || NForm == QLatin1String("Fact")
                        || (NForm == QLatin1String("Alb")
                            && ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cobro_Total)));
    if (!cuenta)
        return true;
    // With the record of money taken what a save changes of a stored document lands on today (a
    // deletion gives it back today): only a new date moves its days.
    if (Anterior && Anterior->isValid() && (!Nueva || *Nueva == *Anterior) && Cobros_Registro::Hay_Registro(db))
        return true;
    std::optional<QDate> desde;
    // Takes the earlier valid date: a document moved from the 10th to the 5th purges from the 5th,
    // and with no valid date nothing is purged.
    for (const auto& f : {Anterior, Nueva})
        if (f && f->isValid() && (!desde || *f < *desde))
            desde = *f;
    return !desde || Depura_Cierres(db, *desde);
}

} // namespace Cierres
