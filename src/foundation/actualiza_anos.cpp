/*
 * Brings the yearly databases up to the current layout, one file at a time, by adding tables and
 * columns and filling the new columns of old rows. The forms that open files take the years from
 * Basico::Anos_Con_Base and wrap each file in an Actualizacion; the connection forms wrap the
 * caller's connection, and both hand it to the same step functions. An addition that succeeds
 * tells a step that the column is new, so old rows are filled then and not at later starts.
 * Completa_Bases_Anuales instead compares each file with the layout, renumbers repeated movement
 * IDs and makes the indexes.
 */
#include "foundation/actualiza.h"

#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "foundation/db_files.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Principal {

using Basico::Actualizacion;

namespace {

const QString kFicheroVentas = QStringLiteral("Ventas.mdb");
const QString kAliasVentas = QStringLiteral("ventas");

const Esquema::Tablas& ano()
{
    return Esquema::Ano_Actual();
}

// Document types in the order of most statements of the main pass.
const QStringList& tipos()
{
    static const QStringList t = {QStringLiteral("Compras"), QStringLiteral("Fact"), QStringLiteral("Pres"),
                                  QStringLiteral("Reps"),    QStringLiteral("Alb"),  QStringLiteral("Ticket"),
                                  QStringLiteral("Ped"),     QStringLiteral("ACompra")};
    return t;
}

// Puts the prefix before each type and keeps the order: "Gral" with {"Fact", "Pres"} gives
// {"GralFact", "GralPres"}.
QStringList con(const QString& prefijo, const QStringList& tiposDoc)
{
    QStringList out;
    for (const QString& t : tiposDoc)
        out << prefijo + t;
    return out;
}

// For plain ASCII names; one with an accent needs fromUtf8, as in cabeceraAntigua.
QStringList lista(std::initializer_list<const char*> nombres)
{
    QStringList out;
    for (const char* n : nombres)
        out << QString::fromLatin1(n);
    return out;
}

// The columns of `columnas` without those named.
QList<Esquema::Columna> sin(const QList<Esquema::Columna>& columnas, const QStringList& fuera)
{
    QList<Esquema::Columna> out;
    for (const Esquema::Columna& c : columnas)
        if (!fuera.contains(c.nombre, Qt::CaseInsensitive))
            out << c;
    return out;
}

// The column lists the purchase tables were first made with, for an old file that lacks them.
// The header list of those days also held Motor and Chasis.
QList<Esquema::Columna> cabeceraAntigua()
{
    static const char* const nombres[] = {
        "Numero", "Fecha", "CodCli", "Cliente", "TotalMon1", "TotalMon2", "Iva", "RecEq", "Importe", "Pago",
        "Observaciones", "Envio", "Retencion", "Tipo", "Marca", "Modelo", "NSerie", "Averia", "Reparacion", "DNI",
        "Calle", "Población", "Provincia", "CPostal", "Tfno", "Motor", "Chasis", "Tecnico", "CProv"};
    // A table without a name, made just so that its columna() can look the old names up in the
    // current header list.
    const Esquema::Tabla actual{QString(), Esquema::Lista_Cabecera()};
    QList<Esquema::Columna> out;
    for (const char* n : nombres) {
        // Read as UTF-8 because of "Población": as Latin-1 its accented letter would become two
        // characters and the lookup would miss the column.
        const QString nombre = QString::fromUtf8(n);
        const Esquema::Columna* c = actual.columna(nombre);
        // The current layout gives the type; a name it lacks becomes VARCHAR(50), so no old column
        // is dropped.
        out << (c ? *c : Esquema::Columna{nombre, QStringLiteral("VARCHAR(50)")});
    }
    return out;
}

// Fills CodCli of a header table of the open yearly database, from the parties of "Ventas.mdb"
// attached as kAliasVentas: the first party (in table order) whose name equals the document's.
void rellenaCodCli(platform::Database& db, const QString& tabla, bool esCliente)
{
    const QString partes = esCliente ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    const QString nombre = esCliente ? QStringLiteral("Nombre") : QStringLiteral("Proveedor");
    const QString parte = QStringLiteral("FROM %1.%2 p WHERE p.%3 = %4.Cliente").arg(kAliasVentas, partes, nombre, tabla);
    // The table name goes into the text because SQL cannot bind it, so callers must pass a table
    // of the layout. The EXISTS condition keeps the code of a document whose name matches no
    // party; without it the subquery would give NULL and overwrite the code. With two parties of
    // the same name, code 40 at rowid 3 and code 12 at rowid 7, the document gets 40.
    db.execute(QStringLiteral("UPDATE %1 SET CodCli = (SELECT p.Codigo %2 ORDER BY p.rowid LIMIT 1) "
                              "WHERE Cliente IS NOT NULL AND EXISTS (SELECT 1 %2)")
                   .arg(tabla, parte));
}

// Whether the connection has a file attached under `alias`.
bool adjuntada(platform::Database& db, const QString& alias)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name = ?"), {alias}).toLongLong() > 0;
}

// The main pass over one yearly file.
void actualizaBaseAnual(Actualizacion& b, const QString& serieDefecto)
{
    // Needed because the party-code step below uses b.db() directly; the other steps would just
    // record failures.
    if (!b.abierta())
        return;
    const QStringList gral = con(QStringLiteral("Gral"), tipos());
    // Goes on to the next table when one fails; the failure stays recorded in b, so limpio() can
    // be asked once after the loop.
    const auto anadeATodas = [&](const QStringList& tablas, const QString& columna) {
        for (const QString& t : tablas)
            b.anade(ano(), t, columna);
    };

    // 1 to 3
    b.anade(ano(), QStringLiteral("Cita"), QStringLiteral("Motivo"));
    b.crea(ano(), QStringLiteral("NumCierres"));
    b.crea(ano(), QStringLiteral("Movimientos"));
    b.anade(ano(), QStringLiteral("Movimientos"), QStringLiteral("Banco"));
    // 4: movements of old files go into the default series.
    b.R();
    // The addition and the fill share one transaction. If the column were kept without its fill,
    // the next start would find it there, the addition would fail and the old movements would stay
    // without a series.
    b.escritura([&] {
        if (b.anade(ano(), QStringLiteral("Movimientos"), QStringLiteral("Serie")) && b.limpio())
            b.ejecuta(QStringLiteral("UPDATE Movimientos SET Serie = ?"), {serieDefecto});
    });
    Basico::Cede();
    // 5, 6
    b.crea(ano(), QStringLiteral("Saldo"));
    const QList<Esquema::Columna> cabecera = cabeceraAntigua();
    // Serie is left out so that step 12 can add it to these tables too: that step fills the series
    // only when all its additions succeed, and one column already there would stop it for every
    // table.
    const QList<Esquema::Columna> lineas = sin(Esquema::Lista_Lineas(), lista({"Serie", "Tasa"}));
    const QList<Esquema::Columna> obra = sin(Esquema::Lista_Obra(), lista({"Serie"}));
    // A table made here also gets at once the columns that the price-level and tax-rate steps,
    // which ran before this pass, gave the other tables (else it would lack them until the next
    // start, and the documents saved meanwhile would fail).
    for (const QString& tipo : {QStringLiteral("ACompra"), QStringLiteral("Ped")}) {
        if (b.crea({QStringLiteral("Gral") + tipo, cabecera}))
            b.anade(ano(), QStringLiteral("Gral") + tipo, QStringLiteral("NivelPrec"));
        if (b.crea({QStringLiteral("Det") + tipo, lineas}))
            b.anade(ano(), QStringLiteral("Det") + tipo, QStringLiteral("Tasa"));
        b.crea({QStringLiteral("Obra") + tipo, obra});
    }
    // 7 to 11
    anadeATodas(gral, QStringLiteral("CProv"));
    // GralReps is the one header table left out here; the others get FPago1 and IPago1 up to
    // FPago3 and IPago3.
    for (const QString& t : con(QStringLiteral("Gral"), lista({"Compras", "Fact", "Alb", "Pres", "Ticket", "Ped", "ACompra"})))
        for (int i = 1; i <= 3; ++i) {
            b.anade(ano(), t, QStringLiteral("FPago%1").arg(i));
            b.anade(ano(), t, QStringLiteral("IPago%1").arg(i));
        }
    anadeATodas(gral, QStringLiteral("Vendedor"));
    anadeATodas(gral, QStringLiteral("Desglose"));
    anadeATodas(gral, QStringLiteral("Hora"));
    // 12: the series of old documents is the unnamed one, in every document table.
    b.R();
    // Covers 24 tables, eight types by three prefixes, in one transaction. At a later start the
    // additions fail and the updates are skipped; otherwise each start would put every document
    // back into the unnamed series.
    b.escritura([&] {
        const QStringList tablas = gral + con(QStringLiteral("Det"), tipos()) + con(QStringLiteral("Obra"), tipos());
        anadeATodas(tablas, QStringLiteral("Serie"));
        if (b.limpio())
            for (const QString& t : tablas)
                b.ejecuta(QStringLiteral("UPDATE %1 SET Serie = ''").arg(t));
    });
    // 13: the party code of old documents, filled in each table whose column was added here.
    const bool yaAdjuntada = adjuntada(*b.db(), kAliasVentas);
    // Attached once for all the header tables. When it cannot be, the columns are still added and
    // just the fill is left out.
    const bool ventas = yaAdjuntada || b.db()->attach(Basico::Ruta_Fichero(kFicheroVentas), kAliasVentas);
    for (const QString& tipo : tipos()) {
        const QString tabla = QStringLiteral("Gral") + tipo;
        // The addition comes first and takes the write lock; "Ventas.mdb" is only read.
        b.escritura(
            [&] {
                b.R();
                // Compras, Ped and ACompra take their codes from Proveedores, the other five types
                // from Clientes.
                if (b.anade(ano(), tabla, QStringLiteral("CodCli")) && b.limpio() && ventas)
                    rellenaCodCli(*b.db(), tabla, !QStringList{"Compras", "Ped", "ACompra"}.contains(tipo));
            },
            false);
    }
    // An attachment the caller made is left in place for the caller.
    if (ventas && !yaAdjuntada)
        b.db()->detach(kAliasVentas);
    // 14 to 16
    anadeATodas(con(QStringLiteral("Det"), lista({"Pres", "Reps", "Alb", "Fact", "Ticket", "Compras", "Ped", "ACompra"})),
                QStringLiteral("NSerie"));
    const QStringList bloqueo =
        con(QStringLiteral("Gral"), lista({"Pres", "Reps", "Alb", "Fact", "Ticket", "Compras", "Ped", "ACompra"}));
    anadeATodas(bloqueo, QStringLiteral("Iva_Incluido"));
    b.crea(ano(), QStringLiteral("Vales"));
    b.crea(ano(), QStringLiteral("Entregas_Saldo"));
    // 17
    b.R();
    // The reset to 0 runs only when no addition failed, so values of Bloqueo set since then are
    // not lost at a later start.
    b.escritura([&] {
        anadeATodas(bloqueo, QStringLiteral("Bloqueo"));
        if (b.limpio())
            for (const QString& t : bloqueo)
                b.ejecuta(QStringLiteral("UPDATE %1 SET Bloqueo=0").arg(t));
    });
    // 18: the movements of invoice collections, marked once when the column is new.
    b.R();
    b.escritura([&] {
        if (b.anade(ano(), QStringLiteral("Movimientos"), QStringLiteral("Descuenta")) && b.limpio()) {
            // Every row gets 0 before the matches get 1; the other order would wipe the marks.
            b.ejecuta(QStringLiteral("UPDATE Movimientos SET Descuenta = 0"));
            // instr gives a position from 1, or 0 when the text is absent, and heeds case: 'Cobro
            // de factura 12' gives 1 and is marked, 'cobro de factura 12' gives 0 and is not. A
            // NULL Concepto gives NULL, so its row keeps 0.
            b.ejecuta(QStringLiteral("UPDATE Movimientos SET Descuenta = 1 WHERE instr(Concepto, 'Cobro de factura') > 0"));
        }
    });
}

// Adds the two columns without filling them, so it needs neither a shared transaction nor a look
// at the failures: a column already there fails on its own and the rest go on.
void impuestosFijados(Actualizacion& b)
{
    const QStringList cabeceras =
        con(QStringLiteral("Gral"), lista({"Pres", "Alb", "Fact", "Ticket", "Ped", "ACompra", "Compras"}));
    for (const char* columna : {"IvaFijado", "REqFijado"})
        for (const QString& t : cabeceras)
            b.anade(ano(), t, QString::fromLatin1(columna));
}

void descuentosAbsolutosAno(Actualizacion& b)
{
    const QStringList cabeceras =
        con(QStringLiteral("Gral"), lista({"ACompra", "Alb", "Compras", "Fact", "Ped", "Pres", "Reps", "Ticket"}));
    for (const QString& t : cabeceras) {
        // Each table is filled when its own columns were added here, so a till that meets
        // columns another till has just added never leaves a later table unfilled.
        b.escritura([&] {
            b.R();
            b.anade(ano(), t, QStringLiteral("TDescAbs"));
            b.anade(ano(), t, QStringLiteral("ImpTDescAbs"));
            // Both columns must be new: if either addition failed, the rows are left alone and
            // discounts entered since are not wiped.
            if (b.limpio())
                b.ejecuta(QStringLiteral("UPDATE %1 SET TDescAbs = '', ImpTDescAbs = 0").arg(t));
        });
    }
}

} // namespace

// Makes the file only when it is absent; an existing one is not touched here and gets its indexes
// from Crea_Indices. The callback makes the tables first, since the indexes need them, and returns
// false when either part fails.
void Crea_Cajon()
{
    const QString cajon = Basico::Ruta_Fichero(QStringLiteral("Cajon.mdb"));
    if (!platform::fileExists(cajon))
        dbfiles::createWhole(cajon, QString(),
                             [](platform::Database& db) {
                                 return Esquema::Crea_Tablas(db, Esquema::Cajon())
                                     && Esquema::Crea_Indices(db, Esquema::Indices_Cajon());
                             });
}

void Crea_Indices()
{
    // Holds a function rather than the index list itself, so that a list is asked for only once
    // its file has been opened.
    struct Fichero {
        const char* nombre;
        const Esquema::Indices& (*indices)();
    };
    static const Fichero ficheros[] = {
        {"Ventas.mdb", Esquema::Indices_Ventas},     {"Cajon.mdb", Esquema::Indices_Cajon},
        {"NivelesP.mdb", Esquema::Indices_NivelesP}, {"CPostal.mdb", Esquema::Indices_CPostal},
        {"Aparatos.mdb", Esquema::Indices_Aparatos},
    };
    // A file that is absent or cannot be opened is passed over, and the others still get their
    // indexes.
    for (const Fichero& f : ficheros) {
        const QString ruta = Basico::Ruta_Fichero(QString::fromLatin1(f.nombre));
        if (!platform::fileExists(ruta))
            continue;
        if (auto db = platform::Database::open(ruta))
            Esquema::Crea_Indices(*db, f.indices());
    }
}

// True when no ID is repeated, or there is no table, as well as after a committed renumbering;
// false when a query, an update or the transaction fails.
bool Renumera_ID_Movimientos(platform::Database& ano)
{
    if (!ano.tableExists(QStringLiteral("Movimientos")))
        return true;
    const QVariant hay = ano.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM Movimientos WHERE ID IS NOT NULL "
                                                   "GROUP BY ID HAVING COUNT(*) > 1)"));
    // Must come before the count is read: a failed query gives a value that converts to 0, which
    // would pass for "no repeats".
    if (ano.lastErrorKind() != platform::DbError::None)
        return false;
    // The usual case at every start ends here, before a transaction is opened.
    if (hay.toLongLong() == 0)
        return true;
    platform::Transaction t(ano);
    if (!t.ok())
        return false;
    // Every row after the first of its ID (in date, number and table order) gets a new one.
    auto rs = ano.openRecordset(QStringLiteral(
        "SELECT f FROM (SELECT rowid AS f, ROW_NUMBER() OVER (PARTITION BY ID ORDER BY Fecha, Numero, rowid) AS n "
        "FROM Movimientos WHERE ID IS NOT NULL) WHERE n > 1 ORDER BY f"));
    if (!rs)
        return false;
    // New IDs count up from the highest. With IDs 5, 5, 7, 7, 7 the highest is 7; one row of ID 5
    // and two of ID 7 have n > 1, and they get 8, 9 and 10 in rowid order.
    qint64 siguiente = ano.scalar(QStringLiteral("SELECT MAX(ID) FROM Movimientos")).toLongLong();
    for (; !rs->eof(); rs->moveNext())
        if (!ano.execute(QStringLiteral("UPDATE Movimientos SET ID = ? WHERE rowid = ?"),
                         {++siguiente, rs->value(QStringLiteral("f"))}))
            return false;
    // Reached only when every repeated row has its new ID; the earlier returns leave without
    // committing.
    return t.commit();
}

void Actualiza_Bases_Anuales(const QString& Serie_Defecto)
{
    const int actual = platform::Clock::today().year();
    // Both ends are included and only years with a file are visited: in 2024, "2014.mdb" to
    // "2034.mdb" where they exist. Each file has its own Actualizacion, so one that cannot be
    // opened does not stop the rest.
    for (int a : Basico::Anos_Con_Base(actual - 10, actual + 10)) {
        Actualizacion b(Basico::Nombre_Base_Ano(a));
        actualizaBaseAnual(b, Serie_Defecto);
        Basico::Cede();
    }
}

void Completa_Bases_Anuales()
{
    const int actual = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(actual - 10, actual + 10)) {
        Actualizacion b(Basico::Nombre_Base_Ano(a));
        // b.db() is used directly below, so a file that could not be opened must be skipped here.
        if (!b.abierta())
            continue;
        for (const Esquema::Tabla& t : ano()) {
            // A missing table is created whole, so its columns need no comparison.
            if (!b.db()->tableExists(t.nombre)) {
                b.crea(t);
                continue;
            }
            const QStringList hay = b.db()->columns(t.nombre);
            // Compared without regard to case, as SQLite treats column names; a difference in case
            // alone must not lead to an addition that would fail.
            for (const Esquema::Columna& c : t.columnas)
                if (!hay.contains(c.nombre, Qt::CaseInsensitive))
                    b.anade(ano(), t.nombre, c.nombre);
        }
        // Follows the loop, which may just have added the table or its ID column, and precedes the
        // indexes, one of which needs unique IDs. Its result is not used: the indexes are tried
        // either way.
        Renumera_ID_Movimientos(*b.db());
        Esquema::Crea_Indices(*b.db(), Esquema::Indices_Ano());
    }
}

void Actualiza_Base_Anual(platform::Database& ano, const QString& Serie_Defecto)
{
    Actualizacion b(ano);
    actualizaBaseAnual(b, Serie_Defecto);
}

// Does nothing when either file cannot be opened. The attachment ends with this connection, so it
// needs no detach.
void Rellena_CodCli(const QString& Tabla, const QString& BaseDatos, bool EsCliente)
{
    auto db = platform::Database::open(Basico::Ruta_Fichero(BaseDatos));
    if (db && db->attach(Basico::Ruta_Fichero(kFicheroVentas), kAliasVentas))
        Rellena_CodCli(*db, Tabla, EsCliente);
}

// The parameter `ano` hides the layout function of the same name, hence the qualified call to
// Principal::ano().
void Rellena_CodCli(platform::Database& ano, const QString& Tabla, bool EsCliente)
{
    // The name goes into the statement: only a header table of the yearly layout is taken.
    const Esquema::Tabla* cabecera = Esquema::Busca(Principal::ano(), Tabla);
    // The update reads Cliente and writes CodCli, so a table lacking either is refused along with
    // unknown names.
    if (!cabecera || !cabecera->columna(QStringLiteral("CodCli")) || !cabecera->columna(QStringLiteral("Cliente")))
        return;
    // Not immediate: in SQLite an immediate transaction would also take the write lock on the
    // attached "Ventas.mdb", which is only read here.
    platform::Transaction t(ano, false);
    rellenaCodCli(ano, cabecera->nombre, EsCliente);
    if (t.ok())
        t.commit();
}

void Actualiza_Impuestos_Fijados()
{
    const int actual = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(actual - 100, actual + 5)) {
        // Needs no check that the file opened: without a connection each addition just records a
        // failure.
        Actualizacion b(Basico::Nombre_Base_Ano(a));
        impuestosFijados(b);
        Basico::Cede();
    }
}

void Actualiza_Impuestos_Fijados(platform::Database& ano)
{
    Actualizacion b(ano);
    impuestosFijados(b);
}

void Actualiza_Descuentos_Absolutos()
{
    {
        // The inner block ends this object, and with it the connection to "Ventas.mdb", before the
        // yearly files are opened.
        Actualizacion v(kFicheroVentas);
        v.crea(Esquema::Ventas_Actual(), QStringLiteral("TDescAbs"));
    }
    const int actual = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(actual - 100, actual + 100)) {
        Actualizacion b(Basico::Nombre_Base_Ano(a));
        descuentosAbsolutosAno(b);
        Basico::Cede();
    }
}

void Actualiza_Descuentos_Absolutos(platform::Database& ventas)
{
    Actualizacion v(ventas);
    v.crea(Esquema::Ventas_Actual(), QStringLiteral("TDescAbs"));
}

void Actualiza_Descuentos_Absolutos_Ano(platform::Database& ano)
{
    // Wraps the caller's connection without owning it, so the connection stays open afterwards.
    Actualizacion b(ano);
    descuentosAbsolutosAno(b);
}

} // namespace Principal
