/*
 * Reads and writes the tax rows of the Impuestos table, one per series: two taxes with a sale and
 * a purchase rate, and a retention. The functions come in pairs: one opens the sales database and
 * hands over to its twin, which works on a connection the caller already holds. Most single-series
 * reads go through filaSerie, so a read may write: a series without a row gets one from the
 * defaults. Lee_Impuestos and Graba_Impuestos instead take the table as a whole, and the saving
 * twin that opens the database also reloads the program's taxes afterwards.
 */
#include "masters/Impu.h"

#include "foundation/base_ventas.h"
#include "foundation/impuestos_serie.h"

namespace Impu {

namespace {

const QString kImpuestos = QStringLiteral("Impuestos");

// The row of a series with the given columns; made from "asat.ini" first when missing. nullptr
// when the table cannot be read; an empty recordset when the row could not be made.
std::unique_ptr<platform::Recordset> filaSerie(platform::Database& db, const QString& columnas, const QString& serie)
{
    // The column list is spliced into the SQL, so it must come from names built in this code; only
    // the series is bound as a value.
    const QString consulta = QStringLiteral("SELECT %1 FROM Impuestos WHERE Serie = ?").arg(columnas);
    auto rs = db.openRecordset(consulta, {serie});
    // Only a query that opened and found nothing leads to creation. If creation fails, the first,
    // empty recordset is returned, which is why callers test both null and eof.
    if (rs && rs->eof() && Crea_Impuestos_Serie(db, serie))
        rs = db.openRecordset(consulta, {serie});
    return rs;
}

QString indice(int index)
{
    // Becomes part of a column name: 1 gives Tipo1, Tipo1C and nomImp1. The columns written here
    // exist for 1 and 2.
    return QString::number(index);
}

} // namespace

// An unopened database gives 0, which the caller cannot tell from a tax whose rate is 0.
double Devuelve_Tasa_Impuesto(const QString& Serie, int index, int iCorrector)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Tasa_Impuesto(*db, Serie, index, iCorrector) : 0;
}

double Devuelve_Tasa_Impuesto(platform::Database& db, const QString& Serie, int index, int iCorrector)
{
    const QString venta = QStringLiteral("Tipo") + indice(index);
    const QString compra = venta + u'C';
    auto rs = filaSerie(db, venta + QStringLiteral(", ") + compra, Serie);
    if (!rs || rs->eof())
        return 0;
    // With iCorrector 1 the sale rate is returned, with any other value the purchase rate. A null
    // purchase rate falls back to the sale one: Tipo1 = 21 and Tipo1C null give 21 either way.
    if (iCorrector == 1 || rs->isNull(compra))
        return Basico::real(*rs, venta);
    return Basico::real(*rs, compra);
}

QString Devuelve_Nombre_Impuesto(const QString& Serie, int index)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Nombre_Impuesto(*db, Serie, index) : QString();
}

QString Devuelve_Nombre_Impuesto(platform::Database& db, const QString& Serie, int index)
{
    const QString campo = QStringLiteral("nomImp") + indice(index);
    auto rs = filaSerie(db, campo, Serie);
    if (!rs || rs->eof())
        return QString();
    return rs->text(campo);
}

double Devuelve_Retencion(const QString& Serie)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Retencion(*db, Serie) : 0;
}

double Devuelve_Retencion(platform::Database& db, const QString& Serie)
{
    auto rs = filaSerie(db, QStringLiteral("Retencion"), Serie);
    if (!rs || rs->eof())
        return 0;
    return Basico::real(*rs, QStringLiteral("Retencion"));
}

QString Devuelve_Nombre_Retencion(const QString& Serie)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Nombre_Retencion(*db, Serie) : QString();
}

QString Devuelve_Nombre_Retencion(platform::Database& db, const QString& Serie)
{
    // Queried directly, not through filaSerie: asking for this name never creates the row, and a
    // series without one gives an empty text.
    auto rs = db.openRecordset(QStringLiteral("SELECT NombreRet FROM Impuestos WHERE Serie = ?"), {Serie});
    if (!rs || rs->eof())
        return QString();
    return rs->text(QStringLiteral("NombreRet"));
}

bool Crea_Impuestos_Serie(const QString& Serie)
{
    auto db = Basico::abreVentas();
    return db && Crea_Impuestos_Serie(*db, Serie);
}

bool Crea_Impuestos_Serie(platform::Database& db, const QString& Serie)
{
    // The defaults are read before the transaction begins, so the write does not last through that
    // reading.
    const Basico::Impuestos_Defecto d = Basico::Lee_Asat();
    // Looked for again inside the write: another till may have made it meanwhile.
    platform::Transaction t(db);
    auto rs = t.ok() ? db.openRecordset(QStringLiteral("SELECT Serie FROM Impuestos WHERE Serie = ?"), {Serie}) : nullptr;
    if (!rs)
        return false;
    // A row already there counts as success and keeps its values; filaSerie then reads it again.
    if (!rs->eof())
        return t.commit();
    const double tasa1 = d.Tasa1;
    const double tasa2 = d.Tasa2;
    // Each default rate fills both the sale and the purchase column. A failed insert skips the
    // commit, and the transaction ends without keeping anything.
    return db.execute(QStringLiteral("INSERT INTO Impuestos(nomImp1, Tipo1, Tipo1C, nomImp2, Tipo2, Tipo2C, Retencion, Serie) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {d.Nombre1, tasa1, tasa1, d.Nombre2, tasa2, tasa2, d.Retencion, Serie})
        && t.commit();
}

void Actualiza_Dto_Final()
{
    if (auto db = Basico::abreVentas())
        Actualiza_Dto_Final(*db);
}

void Actualiza_Dto_Final(platform::Database& db)
{
    // Despite the function's name, this concerns only the retention name's column, which
    // Graba_Impuestos needs before its insert.
    Basico::anadeColumna(db, Esquema::Ventas_Actual(), kImpuestos, QStringLiteral("NombreRet"));
}

void Crea_Tabla_Impuestos(platform::Database& db)
{
    const Esquema::Tablas& ventas = Esquema::Ventas_Actual();
    Basico::creaTabla(db, ventas, kImpuestos);
    for (const char* columna : {"Tipo1C", "Tipo2C", "NombreRet"})
        Basico::anadeColumna(db, ventas, kImpuestos, QString::fromLatin1(columna));
}

std::vector<Entrada> Lee_Impuestos()
{
    auto db = Basico::abreVentas();
    return db ? Lee_Impuestos(*db) : std::vector<Entrada>();
}

std::vector<Entrada> Lee_Impuestos(platform::Database& db)
{
    std::vector<Entrada> entradas;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Impuestos"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        Entrada e;
        e.Serie = rs->text(QStringLiteral("Serie"));
        e.nomImp1 = rs->text(QStringLiteral("nomImp1"));
        e.Tipo1 = Basico::real(*rs, QStringLiteral("Tipo1"));
        // The sale rate is passed as the fallback for the purchase one, so it has to be read
        // first.
        e.Tipo1C = Basico::real(*rs, QStringLiteral("Tipo1C"), e.Tipo1);
        e.nomImp2 = rs->text(QStringLiteral("nomImp2"));
        e.Tipo2 = Basico::real(*rs, QStringLiteral("Tipo2"));
        e.Tipo2C = Basico::real(*rs, QStringLiteral("Tipo2C"), e.Tipo2);
        e.Retencion = Basico::real(*rs, QStringLiteral("Retencion"));
        // The column may be missing from the table until Actualiza_Dto_Final adds it; SELECT *
        // still works then, and the name stays empty.
        if (rs->hasField(QStringLiteral("NombreRet")))
            e.NombreRet = rs->text(QStringLiteral("NombreRet"));
        entradas.push_back(e);
    }
    return entradas;
}

Entrada Entrada_Serie(const QString& Serie)
{
    auto db = Basico::abreVentas();
    if (!db) {
        Entrada e;
        e.Serie = Serie;
        return e;
    }
    return Entrada_Serie(*db, Serie);
}

Entrada Entrada_Serie(platform::Database& db, const QString& Serie)
{
    Entrada e;
    e.Serie = Serie;
    auto rs = filaSerie(db, QStringLiteral("nomImp1, Tipo1, nomImp2, Tipo2, Retencion"), Serie);
    if (!rs || rs->eof())
        return e;
    e.nomImp1 = rs->text(QStringLiteral("nomImp1"));
    e.nomImp2 = rs->text(QStringLiteral("nomImp2"));
    // The purchase rates are set from the sale ones; the stored Tipo1C and Tipo2C are not queried
    // here, nor is NombreRet.
    e.Tipo1 = e.Tipo1C = Basico::real(*rs, QStringLiteral("Tipo1"));
    e.Tipo2 = e.Tipo2C = Basico::real(*rs, QStringLiteral("Tipo2"));
    e.Retencion = Basico::real(*rs, QStringLiteral("Retencion"));
    return e;
}

bool Graba_Impuestos(const std::vector<Entrada>& entradas)
{
    auto db = Basico::abreVentas();
    if (!db || !Graba_Impuestos(*db, entradas))
        return false;
    // This connection is let go before the taxes are loaded again, and that happens only after a
    // successful save.
    db.reset();
    Basico::Carga_Impuestos();
    return true;
}

// Replaces the whole table: a series absent from the list loses its row, and an empty list leaves
// the table empty.
bool Graba_Impuestos(platform::Database& db, const std::vector<Entrada>& entradas)
{
    Actualiza_Dto_Final(db);
    platform::Transaction t(db);
    // Once a step fails, ok stays false, the remaining inserts are skipped and nothing is
    // committed. If the second of three entries fails, the third is not tried and the earlier rows
    // remain as they were.
    bool ok = t.ok() && db.execute(QStringLiteral("DELETE FROM Impuestos"));
    for (const Entrada& e : entradas) {
        ok = ok && db.execute(QStringLiteral("INSERT INTO Impuestos(Serie, nomImp1, Tipo1, Tipo1C, nomImp2, Tipo2, Tipo2C, "
                                             "NombreRet, Retencion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {e.Serie, e.nomImp1, e.Tipo1, e.Tipo1C, e.nomImp2,
                               e.Tipo2, e.Tipo2C, e.NombreRet,
                               e.Retencion});
    }
    return ok && t.commit();
}

} // namespace Impu
