/*
 * Exercises the database layer through real files in each test's own folder: opening and creating,
 * error kinds, the rewriting of Jet SQL, Spanish text rules, value conversion, transactions,
 * copies, and what is kept in memory about a file. Tests prepare data with setup statements and
 * read it back through scalar or openRecordset. Where it matters what is stored, locked or changed
 * by someone else, a second connection to the same file looks from outside. Connections made
 * inside a block or as a temporary are closed on purpose before the next step touches the file.
 */
#include "database_fixture.h"

#include "platform/file_mark.h"
#include "platform/files.h"

#include <QCryptographicHash>
#include <sqlite3.h>
#include <cmath>
#include <functional>
#include <vector>
#include <QDir>
#include <QFile>

using platform::Database;
using platform::DbError;

namespace {

// Fingerprints a file's bytes, so that a test can show an operation left them as they were. A file
// that can't be opened gives an empty array.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A table "Arts" of `rows` articles, "Artículo <code>".
void fillArts(Database& db, int rows)
{
    // Codes run from 0 to rows - 1: 2000 rows end at code 1999.
    ASSERT_TRUE(db.execute("CREATE TABLE Arts (Codigo LONG, Concepto VARCHAR(100))")) << db.lastError().toStdString();
    // One transaction around all the inserts spares a commit to disk for each row, which would be
    // slow with thousands of them.
    ASSERT_TRUE(db.beginWrite());
    for (int i = 0; i < rows; ++i)
        db.execute("INSERT INTO Arts VALUES (?, ?)", {i, QStringLiteral("Artículo %1").arg(i)});
    ASSERT_TRUE(db.commit());
}

} // namespace

TEST_F(DatabaseTest, OpenNeverCreatesAFile)
{
    QString error;
    DbError kind = DbError::None;
    EXPECT_FALSE(Database::open(file("Ventas.mdb"), &error, &kind));
    EXPECT_TRUE(error.startsWith("No se encuentra la base de datos")) << error.toStdString();
    EXPECT_EQ(kind, DbError::Missing);
    // Here the folder is missing as well as the file. The kind is still Missing, and the error
    // text may be left out by passing null.
    EXPECT_FALSE(Database::open(file("falta/2015.mdb"), nullptr, &kind));
    EXPECT_EQ(kind, DbError::Missing);
    // Hidden entries are listed too, so even a leftover work file would make this fail.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(DatabaseTest, OpenFindsTheFileRegardlessOfCase)
{
    QDir(m_dir.path()).mkdir("Datos");
    // The temporary connection closes at the end of this statement, so the loop starts with nobody
    // else on the file.
    createDb("Datos/Ventas.mdb")->execute("CREATE TABLE Arts (Codigo LONG)");
    // The last name also uses a backslash, so the separator has to be matched as well as the case
    // of both folder and file.
    for (const QString& name : {QStringLiteral("Datos/Ventas.mdb"), QStringLiteral("DATOS/VENTAS.MDB"),
                                QStringLiteral("datos\\ventas.mdb")}) {
        QString error;
        auto db = Database::open(file(name), &error);
        ASSERT_TRUE(db) << error.toStdString();
        // The connection reports the path as it is on disk, not as it was asked for.
        EXPECT_EQ(db->path(), file("Datos/Ventas.mdb"));
        EXPECT_TRUE(db->tableExists("arts"));
    }
}

TEST_F(DatabaseTest, CreateMakesAnEmptyDatabaseOnlyOnce)
{
    // The returned connection is dropped at once, so the checks that follow depend on what reached
    // the file.
    createDb();
    // SQLite on its own leaves a new database at zero bytes until something is stored, so a size
    // above zero shows that create() wrote to it.
    EXPECT_GT(QFileInfo(file("Ventas.mdb")).size(), 0);
    auto db = Database::open(file("Ventas.mdb"));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->tables().isEmpty());
    EXPECT_TRUE(db->checkIntegrity());

    QString error;
    // The name differs from the existing file only in case, and that is enough to refuse it.
    EXPECT_FALSE(Database::create(file("VENTAS.mdb"), &error));
    EXPECT_TRUE(error.startsWith("Ya existe la base de datos")) << error.toStdString();
}

TEST_F(DatabaseTest, DamagedFilesAreRefused)
{
    // Garbage bytes are not a database at all.
    {
        // The inner block closes the file at its end, so the bytes are on disk before open() reads
        // them.
        QFile f(file("Basura.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A repeatable pattern that starts 0, 138, 25, which is not the text every SQLite file
        // begins with.
        for (int i = 0; i < 8192; ++i)
            f.putChar(char((i * 7919) % 251));
    }
    QString error;
    DbError kind = DbError::None;
    EXPECT_FALSE(Database::open(file("Basura.mdb"), &error, &kind));
    EXPECT_TRUE(error.contains("no es una base de datos válida")) << error.toStdString();
    EXPECT_EQ(kind, DbError::NotADatabase);

    // A sound header over damaged pages opens, and the integrity test finds the damage.
    {
        auto db = createDb("Danada.mdb");
        run(*db, {"CREATE TABLE Arts (Codigo LONG, Concepto MEMO)"});
        // 300 rows of 200 characters are about 60,000 bytes of text, well beyond the 16,384 bytes
        // the size check below asks for.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(db->execute("INSERT INTO Arts VALUES (?, ?)", {i, QString(200, QChar(u'x'))}));
        EXPECT_TRUE(db->checkIntegrity());
    }
    {
        QFile f(file("Danada.mdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 4 * 4096);
        // The first 4 KiB page, with the header and the table definitions, stays whole. Bytes 4096
        // to 16383, the three pages after it, are overwritten.
        f.seek(4096);
        f.write(QByteArray(3 * 4096, char(0x5A)));
    }
    auto db = Database::open(file("Danada.mdb"), nullptr, &kind);
    ASSERT_TRUE(db);
    // kind still held NotADatabase from the garbage file, so None here shows that a successful
    // open resets it.
    EXPECT_EQ(kind, DbError::None);
    for (const bool rapida : {false, true}) {
        SCOPED_TRACE(rapida ? "revisión rápida" : "revisión completa");
        EXPECT_FALSE(db->checkIntegrity(rapida));
        EXPECT_FALSE(db->lastError().isEmpty());
        EXPECT_EQ(db->lastErrorKind(), DbError::Corrupt);
    }
    // The check is of the connection's own file: a sound one with the damaged one attached passes.
    {
        auto sana = createDb("Sana.mdb");
        run(*sana, {"CREATE TABLE T (V LONG)"});
        ASSERT_TRUE(sana->attach(file("Danada.mdb"), QStringLiteral("danada")));
        for (const bool rapida : {false, true})
            EXPECT_TRUE(sana->checkIntegrity(rapida)) << sana->lastError().toStdString();
    }
    // The table definition is in the page left whole, so it is reading the rows that fails. The
    // failure shows as no recordset at all, not as an empty one.
    EXPECT_FALSE(db->openRecordset("SELECT * FROM Arts"));
    EXPECT_EQ(db->lastErrorKind(), DbError::Corrupt) << db->lastError().toStdString();
    // The WHERE clause makes SQLite look at the rows. A DELETE without one can clear a table
    // without visiting each row, and might not meet the damage in the same way.
    EXPECT_FALSE(db->execute("DELETE FROM Arts WHERE Codigo >= 0"));
    EXPECT_EQ(db->lastErrorKind(), DbError::Corrupt) << db->lastError().toStdString();
}

// The kind of a failure follows the last call: a busy database only while another
// connection holds it, the rest are other faults, and a success clears it.
TEST_F(DatabaseTest, BusyIsToldFromOtherFailures)
{
    // Shortens the wait for a lock while this test runs and puts the old value back at its end,
    // also when an ASSERT returns early. The setting belongs to the class, not to a connection, so
    // it would otherwise reach later tests. The member is initialised before the constructor's
    // body runs, which is why it holds the earlier value.
    struct ShortWait {
        int before = Database::busyTimeout();
        ShortWait() { Database::setBusyTimeout(50); }
        ~ShortWait() { Database::setBusyTimeout(before); }
    } shortWait;
    auto holder = createDb();
    run(*holder, {"CREATE TABLE T (V LONG)", "INSERT INTO T VALUES (1)"});

    // An exclusive lock keeps even readers out, from the opening on.
    run(*holder, {"BEGIN EXCLUSIVE"});
    QString error;
    DbError kind = DbError::None;
    // The opening itself fails: the layer already has to read the file at that point, so the lock
    // is noticed here and not at a first query.
    EXPECT_FALSE(Database::open(file("Ventas.mdb"), &error, &kind));
    EXPECT_EQ(kind, DbError::Busy) << error.toStdString();
    run(*holder, {"ROLLBACK"});

    // A write transaction lets others read but not write.
    auto other = Database::open(file("Ventas.mdb"), &error, &kind);
    ASSERT_TRUE(other) << error.toStdString();
    EXPECT_EQ(kind, DbError::None);
    ASSERT_TRUE(holder->beginWrite());
    EXPECT_FALSE(other->execute("INSERT INTO T VALUES (2)"));
    EXPECT_EQ(other->lastErrorKind(), DbError::Busy) << other->lastError().toStdString();
    // The reader still gets the one committed row while the write transaction is open, and the
    // refused insert has added nothing.
    EXPECT_EQ(other->scalar("SELECT count(*) FROM T").toInt(), 1);
    EXPECT_EQ(other->lastErrorKind(), DbError::None);
    // beginWrite takes the write lock at once, so a clash is told here, before any work has been
    // done in the transaction.
    EXPECT_FALSE(other->beginWrite());
    EXPECT_EQ(other->lastErrorKind(), DbError::Busy);
    ASSERT_TRUE(holder->rollback());

    const struct {
        const char* sql;
        DbError kind;
    } cases[] = {
        {"INSERT INTO T VALUES (3)", DbError::None},
        {"SELECT * FROM NoExiste", DbError::Other},
        {"SELEC 1", DbError::Other},
        {"", DbError::Other},
    };
    // The cases run in order on one connection. The first also shows that the Busy left by
    // beginWrite goes away once the holder has rolled back. An empty statement counts as a
    // failure, not as nothing to do.
    for (const auto& c : cases) {
        other->execute(c.sql);
        EXPECT_EQ(other->lastErrorKind(), c.kind) << c.sql;
    }
    EXPECT_FALSE(other->openRecordset("SELECT * FROM NoExiste"));
    EXPECT_EQ(other->lastErrorKind(), DbError::Other);
    EXPECT_TRUE(other->openRecordset("SELECT * FROM T"));
    EXPECT_EQ(other->lastErrorKind(), DbError::None);
    // One placeholder and an empty list of values: the wrong count is refused as Other.
    EXPECT_FALSE(other->execute("SELECT ?", {}));
    EXPECT_EQ(other->lastErrorKind(), DbError::Other);
}

// mapStatement is called on its own, with no database open, so these cases fix the exact text it
// gives, spaces included. That is why DELETE * FROM keeps two spaces where the star was.
TEST_F(DatabaseTest, JetTypesAreMapped)
{
    // Keywords are found in any case, and only where they act as such: Left( becomes jet_left( but
    // LEFT JOIN stays, and text inside quotes is left alone. VARCHAR(8) loses its length and gains
    // the Spanish collation. Dates come out year first with a time, so #12/31/2024 6:05 PM# gives
    // 2024-12-31 18:05:00, while #2024/02/30#, which is no real day, is passed on as written.
    const struct {
        const char* jet;
        const char* engine;
    } cases[] = {
        {"CREATE TABLE Movimientos (ID LONG, Fecha VARCHAR(8), Cantidad SINGLE, Entrada INT)",
         "CREATE TABLE Movimientos (ID INTEGER, Fecha TEXT COLLATE NOCASE_ES, Cantidad REAL, "
         "Entrada INTEGER)"},
        {"Create Table t ([Nombre Largo] memo, f DATE, d DOUBLE PRECISION, c CURRENCY NOT NULL, "
         "s TEXT(20), b BIT, n COUNTER)",
         "Create Table t ([Nombre Largo] TEXT COLLATE NOCASE_ES, f TEXT COLLATE NOCASE_ES, d REAL, "
         "c REAL NOT NULL, s TEXT COLLATE NOCASE_ES, b INTEGER, n INTEGER)"},
        {"ALTER TABLE Vendedores ADD Perfil VARCHAR(30)",
         "ALTER TABLE Vendedores ADD Perfil TEXT COLLATE NOCASE_ES"},
        {"ALTER TABLE Arts ADD COLUMN Stock_PS FLOAT", "ALTER TABLE Arts ADD COLUMN Stock_PS REAL"},
        {"SELECT Left(Nombre, 2), RIGHT (Nombre, 1) FROM a LEFT JOIN b ON a.x = b.x",
         "SELECT jet_left(Nombre, 2), jet_right (Nombre, 1) FROM a LEFT JOIN b ON a.x = b.x"},
        {"INSERT INTO t VALUES ('CREATE TABLE x (a LONG)', 'Left(', '#2024/03/01#', '1/2')",
         "INSERT INTO t VALUES ('CREATE TABLE x (a LONG)', 'Left(', '#2024/03/01#', '1/2')"},
        {"DELETE * FROM Series", "DELETE  FROM Series"},
        {"SELECT * FROM GralFact WHERE Fecha>=#2024/03/01# AND Fecha<=#12/31/2024 6:05 PM#",
         "SELECT * FROM GralFact WHERE Fecha>='2024-03-01 00:00:00' AND Fecha<='2024-12-31 18:05:00'"},
        {"SELECT #2024/02/30# /* 1/2 */", "SELECT #2024/02/30# /* 1/2 */"},
        {"UPDATE P SET Porc = Int(UVenta*100 / UCompra)",
         "UPDATE P SET Porc = Int(UVenta*100 * 1.0 / UCompra)"},
    };
    // A division gains * 1.0 before the slash because SQLite divides two integers as integers: 7 /
    // 2 would give 3 and not 3.5. Slashes in quotes or in a comment gain nothing.
    for (const auto& c : cases)
        EXPECT_EQ(Database::mapStatement(c.jet).toStdString(), c.engine);
}

TEST_F(DatabaseTest, TextColumnsKeepTheirText)
{
    auto db = createDb();
    // Quoted digits go to each column except CBarras, so what comes back shows the column's type
    // at work: '0012' in a LONG becomes 12 and '1.50' in a SINGLE becomes 1.5, but '00123' in a
    // text or date column keeps its zeros.
    run(*db, {"CREATE TABLE Arts (Codigo VARCHAR(30), Nota MEMO, Fecha DATE, Uds LONG, Precio SINGLE)",
              "ALTER TABLE Arts ADD CBarras VARCHAR(30)",
              "ALTER TABLE Arts ADD COLUMN Pendiente INT",
              "INSERT INTO Arts VALUES ('00123', '00123', '00123', '0012', '1.50', 00123, '7')"});
    // Columns added by ALTER TABLE come last, in the order they were added, with or without the
    // word COLUMN.
    EXPECT_EQ(db->columns("ARTS"),
              QStringList({"Codigo", "Nota", "Fecha", "Uds", "Precio", "CBarras", "Pendiente"}));
    run(*db, {"CREATE TABLE Series (Serie VARCHAR(30), Contador COUNTER PRIMARY KEY)",
              "INSERT INTO Series (Serie) VALUES ('A')"});
    EXPECT_EQ(db->tables(), QStringList({"Arts", "Series"}));
    EXPECT_TRUE(db->tableExists("SERIES"));
    EXPECT_FALSE(db->tableExists("Serie"));
    // The insert gave no Contador. COUNTER is mapped to INTEGER, and SQLite numbers an INTEGER
    // PRIMARY KEY by itself, from 1 in an empty table.
    EXPECT_EQ(db->scalar("SELECT Contador FROM Series").toInt(), 1);
    EXPECT_TRUE(db->columnExists("arts", "cbarras"));
    EXPECT_FALSE(db->columnExists("Arts", "Stock"));
    auto rs = db->openRecordset("SELECT * FROM Arts");
    ASSERT_TRUE(rs);
    for (const char* field : {"Codigo", "Nota", "Fecha"}) {
        EXPECT_EQ(rs->value(field).typeId(), QMetaType::QString) << field;
        EXPECT_EQ(rs->text(field), "00123") << field;
    }
    EXPECT_EQ(rs->text("CBarras"), "123"); // a number bound to a text column is its text
    EXPECT_EQ(rs->value("Uds"), QVariant(qint64(12)));
    EXPECT_EQ(rs->value("Precio"), QVariant(1.5));
    EXPECT_EQ(rs->value("Pendiente"), QVariant(qint64(7)));
}

TEST_F(DatabaseTest, SpanishCollationCompareAndOrder)
{
    auto db = createDb();
    run(*db, {"CREATE TABLE Clientes (Nombre VARCHAR(50))"});
    const QStringList names{"Zapato", "Ñu", "oca", "Nu", "Ávila", "nz", "O", "árbol", "ñandú",
                            "Azúcar", "Nube", "avena", "JOSÉ", "Núñez"};
    for (const QString& n : names)
        ASSERT_TRUE(db->execute("INSERT INTO Clientes VALUES (?)", {n}));

    QStringList ordered;
    // The comparison in WHERE follows the column's collation too: 'josé' leaves out the stored
    // JOSÉ, so 13 of the 14 names remain.
    auto rs = db->openRecordset("SELECT Nombre FROM Clientes WHERE Nombre <> 'josé' ORDER BY Nombre");
    ASSERT_TRUE(rs);
    for (; !rs->eof(); rs->moveNext())
        ordered << rs->text("Nombre");
    // Case and vowel accents don't count, but ñ is a letter of its own between n and o. So Núñez
    // goes before nz, as u comes before z, while ñandú and Ñu follow every name that begins with
    // n.
    EXPECT_EQ(ordered, QStringList({"árbol", "avena", "Ávila", "Azúcar", "Nu", "Nube", "Núñez", "nz",
                                    "ñandú", "Ñu", "O", "oca", "Zapato"}));

    // Jose finds JOSÉ because the accent is ignored, and nuñez finds Núñez for the same reason.
    // nunez finds nothing, as n is not ñ, and nu finds Nu but not Ñu.
    const struct {
        const char* wanted;
        int found;
    } cases[] = {{"josé", 1}, {"Jose", 1}, {"JOSÉ", 1}, {"nunez", 0}, {"NÚÑEZ", 1}, {"nuñez", 1},
                 {"ñu", 1}, {"nu", 1}, {"avila", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(db->scalar("SELECT count(*) FROM Clientes WHERE Nombre = ?", {c.wanted}).toInt(),
                  c.found)
            << c.wanted;
    // Decomposed accents and tilde (as some keyboards and files give them) are the same letters.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Clientes WHERE Nombre = ?",
                         {QString::fromUtf8("N\xCC\x83u")})
                  .toInt(),
              1);
}

TEST_F(DatabaseTest, LikeTakesJetAndSqlWildcardsAndFoldsSpanishCase)
{
    auto db = createDb();
    // Both styles work side by side: * and % take any run of characters, ? and _ take exactly one.
    // A bracketed wildcard is literal, so 50[%] matches 50% but not 500, and a bracket that never
    // closes is an ordinary character. In aaab against *a*ab the second star has to take just one
    // a, so the matcher can't settle for its first attempt.
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"JOSÉ GARCÍA", "jos*", true},     {"JOSÉ GARCÍA", "%garcia", true},
        {"José", "jos?", true},            {"José", "jos_", true},
        {"José", "jo?", false},            {"Muñoz", "mun*", false},
        {"Muñoz", "MUÑ%", true},           {"ÑANDÚ", "ñandu", true},
        {"abc", "a[a-c]c", true},          {"abc", "a[!b]c", false},
        {"adc", "a[!b]c", true},           {"a*c", "a[*]c", true},
        {"abc", "a[*]c", false},           {"50%", "50[%]", true},
        {"500", "50[%]", false},           {"x[y", "x[y", true},
        {"", "*", true},                   {"abc", "", false},
        {"ABCDEF", "*c*e?", true},         {"ABCDEF", "*c*e", false},
        {"aaab", "*a*ab", true},           {"10% dto.", "*%*", true},
    };
    // Text and pattern are both bound as values, so the wildcards have to be understood when LIKE
    // runs. Rewriting the SQL text could not do it.
    for (const auto& c : cases)
        EXPECT_EQ(db->scalar("SELECT ? LIKE ?", {c.text, c.pattern}).toInt(), c.match ? 1 : 0)
            << c.text << " LIKE " << c.pattern;
    // With ESCAPE, the % after ! stands for itself, so 10!% matches 10% and not 100.
    EXPECT_EQ(db->scalar("SELECT '10%' LIKE '10!%' ESCAPE '!'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT '100' LIKE '10!%' ESCAPE '!'").toInt(), 0);
    // Null on the left gives Null and not 0, and scalar hands Null back as an invalid QVariant.
    EXPECT_FALSE(db->scalar("SELECT NULL LIKE 'a*'").isValid());

    run(*db, {"CREATE TABLE Clientes (Nombre VARCHAR(50))",
              "INSERT INTO Clientes VALUES ('José García'), ('JOSEFA'), ('Pepe')"});
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Clientes WHERE Nombre LIKE 'JOS*'").toInt(), 2);
    // Of the three names only José García contains the pattern, so JOSEFA and Pepe are counted.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Clientes WHERE Nombre NOT LIKE ?", {"*garcía*"}).toInt(), 2);
}

TEST_F(DatabaseTest, JetFunctions)
{
    auto db = createDb();
    // Lengths and positions count characters, not bytes: Ñandú is 5 long though it takes 7 bytes
    // in UTF-8. Int rounds down, so -2.5 gives -3. In -Int(1234.567 * 100) / 100 the product
    // 123456.7 drops to 123456 and the result is -1234.56. Positions past the end and negative
    // lengths give empty text, while a Null argument or an unreadable date gives Null.
    const struct {
        const char* expression;
        const char* result; // nullptr: Null
    } cases[] = {
        {"Year('2015-01-31 13:45:10')", "2015"}, {"Month('2015-01-31 13:45:10')", "1"},
        {"Day('2015-01-31')", "31"},             {"Year('31/01/2015')", nullptr},
        {"Year(NULL)", nullptr},                 {"UCase('ñandú')", "ÑANDÚ"},
        {"LCase('ÁVILA')", "ávila"},             {"Val('  12.5kg')", "12.5"},
        {"Val('abc')", "0"},                     {"Val('-3e2x')", "-300"},
        {"Val(7)", "7"},                         {"Left('Ñandú', 2)", "Ña"},
        {"Right('Ñandú', 3)", "ndú"},            {"Mid('Ñandú', 2, 3)", "and"},
        {"Mid('Ñandú', 3)", "ndú"},              {"Mid('abc', 9)", ""},
        {"Len('Ñandú')", "5"},                   {"Left(NULL, 2)", nullptr},
        {"Left('abc', -1)", ""},                 {"Int(-2.5)", "-3"},
        {"Int(7.9) / 2", "3.5"},                 {"-Int(1234.567 * 100) / 100", "-1234.56"},
        {"7 / 2", "3.5"},                        {"(1 + 2) / 4 * 2", "1.5"},
        {"Year(#2024/03/01#)", "2024"},
    };
    for (const auto& c : cases) {
        // The expression goes in as SQL text, not as a value, so the rewriting of divisions and
        // date literals is tested along with the functions.
        const QVariant v = db->scalar(QStringLiteral("SELECT ") + c.expression);
        // A failed query would give an invalid value just as Null does, so the error text is
        // checked first to tell them apart.
        EXPECT_TRUE(db->lastError().isEmpty()) << c.expression << db->lastError().toStdString();
        if (c.result)
            EXPECT_EQ(v.toString().toStdString(), c.result) << c.expression;
        else
            EXPECT_FALSE(v.isValid()) << c.expression;
    }
}

// A connection's page cache takes the size asked for; another connection keeps the default.
TEST_F(DatabaseTest, PageCacheSizePerConnection)
{
    auto db = createDb();
    auto other = platform::Database::open(db->path());
    ASSERT_TRUE(other);
    db->setPageCacheKiB(256);
    // SQLite shows a cache size given in KiB as a negative number, so 256 KiB reads as -256. Its
    // default of -2000 means 2000 KiB.
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA cache_size")).toInt(), -256);
    EXPECT_EQ(other->scalar(QStringLiteral("PRAGMA cache_size")).toInt(), -2000);
}

// A copy or a check reads with a small cache and gives the connection its own size back; a
// file of many more pages than that cache copies and checks whole.
TEST_F(DatabaseTest, CopiesAndChecksKeepTheConnectionsCacheSize)
{
    auto db = createDb();
    fillArts(*db, 6000);
    // 700 differs from the default of 2000, so a connection left at the default instead of its own
    // size would be noticed.
    db->setPageCacheKiB(700);
    const struct {
        const char* paso;
        std::function<bool(Database&)> hace;
    } casos[] = {
        {"copia entera", [&](Database& d) { return d.backupTo(file("Ventas.001")); }},
        {"copia por pasos", [&](Database& d) { return d.backupTo(file("Ventas.002"), 4); }},
        {"revisión rápida", [](Database& d) { return d.checkIntegrity(true); }},
        {"revisión completa", [](Database& d) { return d.checkIntegrity(); }},
    };
    // The cases share one connection and run one after another, so each has to give the size back
    // before the next begins.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.paso);
        ASSERT_TRUE(caso.hace(*db)) << db->lastError().toStdString();
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA cache_size")).toInt(), -700);
    }
    for (const char* copia : {"Ventas.001", "Ventas.002"}) {
        auto c = Database::open(file(copia));
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->checkIntegrity());
        EXPECT_EQ(c->scalar("SELECT count(*) FROM Arts").toInt(), 6000);
        // The cache size belongs to a connection and is not stored in the file, so a copy opened
        // afresh starts from the default and not from 700.
        EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA cache_size")).toInt(), -2000);
    }
}

// A connection's page cache takes memory as it reads pages: one that reads a small file holds a
// few pages, not a block of twenty.
TEST_F(DatabaseTest, AConnectionHoldsThePagesItReads)
{
    {
        // The block closes the creating connection, so its memory is released before the first
        // measurement.
        auto db = createDb();
        run(*db, {"CREATE TABLE T (V LONG)", "INSERT INTO T VALUES (1)"});
    }
    // SQLite's counter covers the whole process, so only the difference between two readings can
    // be put down to this connection. The limit of 20 pages is 81,920 bytes.
    const sqlite3_int64 antes = sqlite3_memory_used();
    auto db = Database::open(file("Ventas.mdb"));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar("SELECT V FROM T").toInt(), 1);
    const sqlite3_int64 usada = sqlite3_memory_used() - antes;
    // A page is 4 KiB and its header; the connection's own structures come on top.
    EXPECT_LT(usada, 20 * 4096) << usada;
}

// Val reads a text's leading number as the layer's textValue does, whatever the shape of the code.
TEST_F(DatabaseTest, ValAgreesWithTheLeadingNumberOfTheText)
{
    auto db = createDb();
    // No expected numbers are written here: the SQL function and textValue only have to agree. The
    // list covers signs alone, unfinished exponents, tabs, digits of another script, both sides of
    // the 32-bit limit, and a run of 20 digits that no 64-bit integer can hold.
    const char* const codes[] = {
        "8412345678901", "0000000000042", "  17", "\t-5", "+9", "-0", "12AB", "AB12", "", " ", "-", "+", "12.5",
        "12.", ".5", "-.5x", "3e2", "3e", "3e+", "7E-1z", "123456789012345", "1234567890123456", "99999999999999999999",
        "2147483647", "2147483648", "1 2", "12 ", "١٢", "ñ1",
    };
    for (const char* code : codes) {
        const QString text = QString::fromUtf8(code);
        const QVariant v = db->scalar(QStringLiteral("SELECT Val(?)"), {text});
        EXPECT_EQ(v.toDouble(), platform::textValue(text)) << code;
        // -0 and 0 compare equal, so the line above would not notice a lost sign.
        EXPECT_EQ(std::signbit(v.toDouble()), std::signbit(platform::textValue(text))) << code;
    }
}

TEST_F(DatabaseTest, ValuesTravelAsParameters)
{
    auto db = createDb();
    run(*db, {"CREATE TABLE V (T VARCHAR(50), I LONG, R DOUBLE, D DATE, M MEMO, B BIT, E VARCHAR(5))"});
    // Quotes, a semicolon and a comment mark: pasted into the SQL this text would change the
    // statement, but as a bound value it has to come back unaltered.
    const QString quoted = "O'Brien \"el\"; DROP TABLE V; --";
    // An invalid QVariant is stored as Null, a null QString as empty text, true as 1, and a date
    // without a time as midnight of that day.
    ASSERT_TRUE(db->execute("INSERT INTO V VALUES (?, ?, ?, ?, ?, ?, ?)",
                            {quoted, 42, 2.5, QDate(2015, 1, 31), QVariant(), true, QString()}))
        << db->lastError().toStdString();
    EXPECT_EQ(db->rowsAffected(), 1);
    ASSERT_TRUE(db->execute("INSERT INTO V (T, D) VALUES (?, ?)",
                            {"b", QDateTime(QDate(2016, 2, 29), QTime(13, 45, 10))}));

    auto rs = db->openRecordset("SELECT * FROM V WHERE T = ?", {quoted});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("T"), QVariant(quoted));
    EXPECT_EQ(rs->value("I"), QVariant(qint64(42)));
    EXPECT_EQ(rs->value("R"), QVariant(2.5));
    EXPECT_EQ(rs->value("D"), QVariant(QString("2015-01-31 00:00:00")));
    EXPECT_TRUE(rs->isNull("M"));
    EXPECT_EQ(rs->value("B"), QVariant(qint64(1)));
    EXPECT_EQ(rs->value("E"), QVariant(QString(""))); // an empty text is not Null
    EXPECT_EQ(platform::dateFromDb(rs->value("D")), QDateTime(QDate(2015, 1, 31), QTime(0, 0)));
    EXPECT_EQ(db->scalar("SELECT D FROM V WHERE T = 'b'").toString(), "2016-02-29 13:45:10");
    // Dates are stored as text with the year first, so comparing them as text follows the
    // calendar: 2016-02-29 13:45:10 comes after 2016-01-01, and the 2015 row does not.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM V WHERE D > ?", {QDate(2016, 1, 1)}).toInt(), 1);

    // Wrong count of values, several statements in one text: refused, nothing run.
    EXPECT_FALSE(db->execute("UPDATE V SET I = ? WHERE T = ?", {1}));
    EXPECT_FALSE(db->lastError().isEmpty());
    EXPECT_FALSE(db->execute("DELETE FROM V; DROP TABLE V"));
    // Both rows are still there, so the DELETE did not run either: the text is refused as a whole,
    // not after its first statement.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM V").toInt(), 2);
    // A closing semicolon and a comment are accepted, as no second statement follows them.
    EXPECT_TRUE(db->execute("DELETE FROM V WHERE T = 'b';  -- la de prueba"));
    EXPECT_EQ(db->rowsAffected(), 1);

    EXPECT_EQ(platform::dateToDb(QDateTime()), "");
}

TEST_F(DatabaseTest, DatesReadFromTheirStoredForms)
{
    struct Caso {
        const char* texto;
        QDateTime fecha;   // invalid: no date
    };
    // A default QDateTime is invalid, and Qt treats invalid ones as equal, so the comparison below
    // works for the refused texts too.
    const QDateTime nada;
    // Spaces around the text are dropped, and the time or just its seconds may be missing. The
    // rest is strict: two digits for month and day, a space and not a T before the time, and
    // values that exist, so 29 February 2015, hour 24 and minute 60 are refused.
    const std::vector<Caso> casos = {
        {"2016-02-29 13:45:10", QDateTime(QDate(2016, 2, 29), QTime(13, 45, 10))},
        {" 2015-01-31 00:00:00 ", QDateTime(QDate(2015, 1, 31), QTime(0, 0))},
        {"2015-01-31", QDateTime(QDate(2015, 1, 31), QTime(0, 0))},
        {"2015-01-31 13:45", QDateTime(QDate(2015, 1, 31), QTime(13, 45))},
        {"0999-12-31 23:59:59", QDateTime(QDate(999, 12, 31), QTime(23, 59, 59))},
        {"31/01/2015", nada},
        {"2015-02-29 10:00:00", nada},
        {"2015-01-31 24:00:00", nada},
        {"2015-01-31 13:60:00", nada},
        {"2015-01-31T13:45:10", nada},
        {"2015-1-31 13:45:10", nada},
        {"2015-01-3a", nada},
        {"", nada},
    };
    for (const Caso& c : casos) {
        const QVariant v(QString::fromLatin1(c.texto));
        EXPECT_EQ(platform::dateFromDb(v), c.fecha) << c.texto;
        // The day is refused together with its time: 2015-01-31 24:00:00 gives no day, although
        // its first ten characters are a valid date.
        EXPECT_EQ(platform::dayFromDb(v), c.fecha.date()) << c.texto;
    }
    EXPECT_EQ(platform::dayFromDb(QVariant(QDate(2015, 1, 31))), QDate(2015, 1, 31));
    EXPECT_FALSE(platform::dayFromDb(QVariant()).isValid());
}

TEST_F(DatabaseTest, TransactionsCommitOrRollBack)
{
    auto db = createDb();
    run(*db, {"CREATE TABLE Contadores (Tipo VARCHAR(10), Valor LONG)",
              "INSERT INTO Contadores VALUES ('Ticket', 1)"});
    {
        // Leaving the block without commit() rolls back, so the value below is 1 again and the
        // connection is outside any transaction.
        platform::Transaction tx(*db);
        ASSERT_TRUE(tx.ok());
        EXPECT_TRUE(db->inTransaction());
        run(*db, {"UPDATE Contadores SET Valor = 2"});
    } // not committed
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->scalar("SELECT Valor FROM Contadores").toInt(), 1);
    {
        platform::Transaction tx(*db, false);
        ASSERT_TRUE(tx.ok());
        run(*db, {"UPDATE Contadores SET Valor = 3"});
        EXPECT_TRUE(tx.commit());
        // The first commit ended the transaction, so a second has nothing to commit and says so.
        EXPECT_FALSE(tx.commit());
    }
    // Read through a new connection, which can only see what was really committed to the file.
    EXPECT_EQ(Database::open(file("Ventas.mdb"))->scalar("SELECT Valor FROM Contadores").toInt(), 3);

    ASSERT_TRUE(db->beginWrite());
    run(*db, {"DELETE FROM Contadores"});
    EXPECT_TRUE(db->rollback());
    // With no transaction open, rollback reports false. The first one has already brought the
    // deleted row back.
    EXPECT_FALSE(db->rollback());
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Contadores").toInt(), 1);
}

TEST_F(DatabaseTest, AttachedFilesShareOneTransaction)
{
    auto ventas = createDb();
    run(*ventas, {"CREATE TABLE Arts (Codigo LONG, Existencias FLOAT)", "INSERT INTO Arts VALUES (1, 10)"});
    run(*createDb("2015.mdb"), {"CREATE TABLE DetTicket (Codigo LONG, Uds FLOAT)"});

    // SQLite's own ATTACH normally creates a file that doesn't exist, so attach() has to refuse it
    // first. The next line checks that none appeared.
    EXPECT_FALSE(ventas->attach(file("2016.mdb"), "y"));
    EXPECT_FALSE(QFileInfo::exists(file("2016.mdb")));

    ASSERT_TRUE(ventas->attach(file("2015.MDB"), "y")) << ventas->lastError().toStdString();
    // The first pass is dropped and the second kept, so stock goes from 10 to 8 and the year's
    // file gets one row. Had either file kept the first pass, there would be a stock of 6 or a
    // second row.
    for (bool keep : {false, true}) {
        platform::Transaction tx(*ventas);
        run(*ventas, {"INSERT INTO y.DetTicket VALUES (1, 2)",
                      "UPDATE Arts SET Existencias = Existencias - 2 WHERE Codigo = 1"});
        if (keep) {
            ASSERT_TRUE(tx.commit());
        }
    }
    auto rs = ventas->openRecordset("SELECT * FROM y.DetTicket");
    // A recordset over a table of the attached file can be edited like one of the main file. The
    // edit changes Uds from 2 to 3, as checked below through the year's own connection.
    ASSERT_TRUE(rs && rs->editable());
    rs->edit();
    rs->setValue("Uds", 3);
    EXPECT_TRUE(rs->update()) << rs->lastError().toStdString();
    // rs still exists here, so a recordset that has been read must not keep the attached file in
    // use.
    EXPECT_TRUE(ventas->detach("y"));

    EXPECT_EQ(ventas->scalar("SELECT Existencias FROM Arts").toDouble(), 8.0);
    auto year = Database::open(file("2015.mdb"));
    EXPECT_EQ(year->scalar("SELECT count(*) FROM DetTicket").toInt(), 1);
    EXPECT_EQ(year->scalar("SELECT Uds FROM DetTicket").toDouble(), 3.0);
}

TEST_F(DatabaseTest, BackupAndCompactMakeSoundCopies)
{
    {
        auto db = createDb();
        fillArts(*db, 2000);
        // Only codes 0 to 99 stay. SQLite keeps the emptied pages inside the file, which is what
        // makes the compacted file smaller further down.
        run(*db, {"DELETE FROM Arts WHERE Codigo >= 100"});

        // An older copy with another case is replaced whole.
        QFile old(file("VENTAS.001"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("copia antigua");
        old.close();
        ASSERT_TRUE(db->backupTo(file("Ventas.001"))) << db->lastError().toStdString();
    }
    auto copy = Database::open(file("ventas.001"));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->checkIntegrity());
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM Arts").toInt(), 100);
    // The listing shows that the copy took over the older file's name, case included, and that no
    // work file was left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"VENTAS.001", "Ventas.mdb"}));

    // Compacting writes to a second file, and the source has to stay the same byte for byte.
    const QByteArray before = fileHash(file("Ventas.mdb"));
    QString error;
    ASSERT_TRUE(Database::compact(file("Ventas.mdb"), file("Puente.mdb"), &error)) << error.toStdString();
    EXPECT_EQ(fileHash(file("Ventas.mdb")), before);
    EXPECT_LT(QFileInfo(file("Puente.mdb")).size(), QFileInfo(file("Ventas.mdb")).size());
    auto compacted = Database::open(file("Puente.mdb"));
    ASSERT_TRUE(compacted);
    EXPECT_TRUE(compacted->checkIntegrity());
    EXPECT_EQ(compacted->scalar("SELECT Concepto FROM Arts WHERE Codigo = 99").toString(), "Artículo 99");

    // PUENTE.mdb differs from the existing file only in case, and compact refuses to write over
    // it.
    EXPECT_FALSE(Database::compact(file("Ventas.mdb"), file("PUENTE.mdb"), &error));
    EXPECT_TRUE(error.startsWith("Ya existe")) << error.toStdString();
    // With no source file the call fails before anything is made at the target path.
    EXPECT_FALSE(Database::compact(file("Nada.mdb"), file("Otra.mdb"), &error));
    EXPECT_FALSE(QFileInfo::exists(file("Otra.mdb")));
}

// A value kept by a database file is read again after every commit to it, also one made a
// moment after the last (within one tick of the file's times), and only then: reads, an open
// connection and a rolled-back write leave it kept; a file put in its place is read again.
TEST_F(DatabaseTest, KeptByDatabaseFollowsEveryCommit)
{
    const QString ruta = file("Ventas.mdb");
    {
        auto db = createDb("Ventas.mdb");
        ASSERT_TRUE(db->execute("CREATE TABLE Series (Serie TEXT)"));
    }
    platform::KeptByDatabase<QString> kept;
    // Counts the real reads of the file, since the value alone doesn't tell whether it was kept or
    // read again.
    int lecturas = 0;
    const auto lee = [&] {
        ++lecturas;
        // The reader opens its own connection while db may still be open on the same file. An
        // empty table has a Null maximum, which becomes empty text.
        auto db = Database::open(ruta);
        const QVariant v = db ? db->scalar("SELECT max(Serie) FROM Series") : QVariant();
        return v.isValid() ? v.toString() : QString();
    };
    auto db = Database::open(ruta);
    ASSERT_TRUE(db);
    // Outside a transaction each insert commits by itself. The letters rise, so the maximum is the
    // one just added, and of the two calls to get only the first may read the file.
    for (const char* serie : {"A", "B", "C"}) {
        ASSERT_TRUE(db->execute("INSERT INTO Series VALUES (?)", {QString::fromLatin1(serie)}));
        const int antes = lecturas;
        EXPECT_EQ(kept.get(ruta, lee), QString::fromLatin1(serie));
        EXPECT_EQ(kept.get(ruta, lee), QString::fromLatin1(serie));
        EXPECT_EQ(lecturas, antes + 1) << serie;
    }
    {
        // Z would be the new maximum, so a kept value that took notice of the unfinished write
        // would show at once. The block ends without a commit.
        platform::Transaction tx(*db);
        ASSERT_TRUE(db->execute("INSERT INTO Series VALUES ('Z')"));
    }
    db->scalar("SELECT count(*) FROM Series");
    EXPECT_EQ(kept.get(ruta, lee), "C");
    // One read each for A, B and C, and none for the rollback or the plain query.
    EXPECT_EQ(lecturas, 3);
    // Another file in its place.
    db.reset();
    {
        auto otra = createDb("Otra.mdb");
        ASSERT_TRUE(otra->execute("CREATE TABLE Series (Serie TEXT)"));
        ASSERT_TRUE(otra->execute("INSERT INTO Series VALUES ('Q')"));
    }
    // No connection is open on either file by now, as some systems won't remove a file in use. The
    // old file has to go first because QFile::rename doesn't replace an existing one.
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QFile::rename(file("Otra.mdb"), ruta));
    EXPECT_EQ(kept.get(ruta, lee), "Q");
    EXPECT_EQ(lecturas, 4);
}

// A fact kept on a connection goes with every change of its files' layout made through it
// (and with attach and detach); reads and writes of rows leave it.
TEST_F(DatabaseTest, KeptFactsGoWithEveryChangeOfLayout)
{
    auto db = createDb();
    run(*db, {"CREATE TABLE Arts (Codigo LONG)"});
    run(*createDb("2015.mdb"), {"CREATE TABLE DetTicket (Codigo LONG)"});
    struct Paso {
        const char* que;
        std::function<bool()> haz;
        // Whether the step must make the connection forget the fact.
        bool olvida;
    };
    // The order matters: alter and drop need the table that create makes, and detach needs the
    // attach before it. Lower case and leading blanks in the statements must not hide a change of
    // layout. A rollback forgets even with nothing written, as in general it may undo such a
    // change.
    const std::vector<Paso> pasos = {
        {"insert", [&] { return db->execute("INSERT INTO Arts VALUES (1)"); }, false},
        {"read", [&] { return db->scalar("SELECT count(*) FROM Arts").isValid(); }, false},
        {"commit", [&] { return db->beginWrite() && db->execute("UPDATE Arts SET Codigo = 2") && db->commit(); }, false},
        {"create", [&] { return db->execute("CREATE TABLE Otra (A LONG)"); }, true},
        {"alter", [&] { return db->execute("alter table Otra ADD COLUMN B LONG"); }, true},
        {"drop", [&] { return db->execute("  DROP TABLE Otra"); }, true},
        {"rollback", [&] { return db->beginWrite() && db->rollback(); }, true},
        {"attach", [&] { return db->attach(file("2015.mdb"), "y"); }, true},
        {"detach", [&] { return db->detach("y"); }, true},
    };
    EXPECT_FALSE(db->keptFact("hecho"));
    for (const Paso& p : pasos) {
        // The fact kept is false, so the check has to look at whether a value is there and not at
        // the value itself.
        db->keepFact("hecho", false);
        ASSERT_TRUE(p.haz()) << p.que << ": " << db->lastError().toStdString();
        EXPECT_EQ(!db->keptFact("hecho").has_value(), p.olvida) << p.que;
    }
    // Each connection keeps its own.
    db->keepFact("hecho", true);
    // Testing the optional asks only whether a fact exists. The new connection has none, although
    // the file is the same.
    EXPECT_FALSE(Database::open(file("Ventas.mdb"))->keptFact("hecho"));
    EXPECT_EQ(db->keptFact("hecho"), std::optional<bool>(true));
}

TEST_F(DatabaseTest, KeptLayoutFollowsOtherConnections)
{
    run(*createDb(), {"CREATE TABLE Arts (Codigo LONG)"});
    run(*createDb("2015.mdb"), {"CREATE TABLE Filas (Numero LONG)"});
    auto db = Database::open(file("Ventas.mdb"));
    ASSERT_TRUE(db->attach(file("2015.mdb"), "ano"));
    auto otra = Database::open(file("2015.mdb"));
    // The question mark stands in for no answer, so an unknown layout can't be mistaken for an
    // empty list of columns.
    const auto columnas = [&] { return db->tableColumns("Filas", "ano").value_or(QStringList {"?"}); };
    // What the other till changes shows at the next read, outside a transaction or in one begun
    // after it, and forgets what was kept with the layout.
    struct Paso {
        const char* que;
        // Whether db reads inside a transaction of its own, begun after the other connection's
        // change.
        bool enTransaccion;
        std::function<bool()> cambia;
        QStringList columnas;
        // Whether the table Otra must be visible after the step.
        bool vales;
    };
    // Steps build on each other: the column list only grows, and Otra, created in the third step,
    // is still there in the fourth.
    const std::vector<Paso> pasos = {
        {"data only", false, [&] { return otra->execute("INSERT INTO Filas VALUES (1)"); }, {"Numero"}, false},
        {"column", false, [&] { return otra->execute("ALTER TABLE Filas ADD COLUMN Puntos DOUBLE"); },
         {"Numero", "Puntos"}, false},
        {"table", true, [&] { return otra->execute("CREATE TABLE Otra (ID LONG)"); }, {"Numero", "Puntos"}, true},
        {"column in a transaction", true, [&] { return otra->execute("ALTER TABLE Filas ADD COLUMN Sello LONG"); },
         {"Numero", "Puntos", "Sello"}, true},
    };
    for (const Paso& p : pasos) {
        const QStringList antes = columnas();
        db->keepFact("hecho", true);
        ASSERT_TRUE(p.cambia()) << p.que;
        if (p.enTransaccion)
            ASSERT_TRUE(db->beginWrite());
        // This read is what notices the change: db itself did nothing that would tell it the
        // layout is different.
        EXPECT_EQ(columnas(), p.columnas) << p.que;
        EXPECT_EQ(db->tableHasColumn("Filas", "PUNTOS", "ano"), std::optional<bool>(p.columnas.contains("Puntos"))) << p.que;
        EXPECT_EQ(db->tableExists("Otra"), p.vales) << p.que;
        // The fact stays only if the layout did. After the plain insert the columns are equal and
        // Otra is absent, so it is kept. In the third step the columns are equal too, but the new
        // table is enough to forget it.
        EXPECT_EQ(db->keptFact("hecho").has_value(), antes == p.columnas && !p.vales) << p.que;
        if (p.enTransaccion)
            ASSERT_TRUE(db->commit());
    }

    // The files joined: attach and detach through the layer or as statements.
    EXPECT_EQ(db->schemas(), std::optional<QStringList>(QStringList {"main", "ano"}));
    run(*createDb("Cajon.mdb"), {"CREATE TABLE Aperturas (Fecha DATE)"});
    ASSERT_TRUE(db->execute("ATTACH DATABASE ? AS cajon", {file("Cajon.mdb")}));
    // The file was attached by a plain statement as cajon, yet the layer knows of it, and finds it
    // by a name in another case.
    EXPECT_TRUE(db->isAttached("Cajon"));
    EXPECT_EQ(db->tableColumns("Aperturas", "cajon"), std::optional<QStringList>(QStringList {"Fecha"}));
    ASSERT_TRUE(db->detach("ano"));
    EXPECT_FALSE(db->isAttached("ano"));
    // A file that is no longer attached gives no answer at all, unlike a missing table in an
    // attached one, which gives an empty list, as the last check shows.
    EXPECT_FALSE(db->tableColumns("Filas", "ano"));
    EXPECT_FALSE(db->tableExists("Filas"));
    ASSERT_TRUE(db->execute("DETACH DATABASE cajon"));
    EXPECT_EQ(db->schemas(), std::optional<QStringList>(QStringList {"main"}));
    EXPECT_EQ(db->tableColumns("Nada"), std::optional<QStringList>(QStringList()));
}
