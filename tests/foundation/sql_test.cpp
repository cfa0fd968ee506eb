/*
 * Checks how SQL statements are run against the databases of the data folder, typed by hand
 * through Ejecuta_SQL or read from an "Auto.sql" script by Auto_Actualiza at the start. Each test
 * gets a fresh folder with two databases, writes a script or calls a function, and then compares
 * three traces: the rows left in T, the messages shown, and the files left in the folder.
 * Successes are shown while the script runs, but the message of a stopped script is kept until
 * Muestra_Aviso_Auto is called, so tests call Auto_Actualiza first and avisoAuto after it. The
 * last test needs a second process, which is killed while its message is up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "foundation/SQL.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

using platform::MessageScript;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// A data folder with "Ventas.mdb" and "2024.mdb", each with a table T (N LONG).
class ScriptSQL : public ::testing::Test {
protected:
    // A failed ASSERT here only returns from SetUp, but gtest then skips the test body, so tests
    // can count on both databases and their table T being there.
    void SetUp() override
    {
        for (const char* nombre : {"Ventas.mdb", "2024.mdb"}) {
            auto db = platform::Database::create(folder.file(QString::fromLatin1(nombre)));
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (N LONG)")));
        }
    }
    // Opens the database anew at each call, so it reads what is stored in the file and not the
    // state of some earlier handle. The rows come sorted and duplicates are kept, so a statement
    // run twice shows up: {7, 7} instead of {7}. The file and its table T must exist.
    QList<qlonglong> filas(const char* base) const
    {
        QList<qlonglong> out;
        auto db = platform::Database::open(folder.file(QString::fromLatin1(base)));
        auto rs = db->openRecordset(QStringLiteral("SELECT N FROM T ORDER BY N"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out << rs->value(QStringLiteral("N")).toLongLong();
        return out;
    }
    // Each element becomes one line, so the element at index i is line i + 1 in the messages that
    // name a line of "Auto.sql".
    void escribeScript(const QStringList& lineas)
    {
        ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("Auto.sql")), lineas));
    }

    // gtest builds a new fixture object for each test, so no test sees the databases or scripts of
    // another.
    testing_support::TempDataFolder folder;
};

// The message of the scripts stopped, as the start shows it ("" when none).
QString avisoAuto()
{
    // This script takes the messages only while the function runs. A caller's own MessageScript
    // therefore keeps just what Auto_Actualiza showed. Several messages would be joined with "|",
    // which makes an unexpected second one visible in the comparison.
    MessageScript mensajes;
    mensajes.acceptNotices();
    SQL::Muestra_Aviso_Auto();
    return mensajes.texts().join(u'|');
}

} // namespace

TEST_F(ScriptSQL, RunsAStatementAndTellsTheResult)
{
    MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    const QString sentencia = QStringLiteral("INSERT INTO T VALUES (5)");
    EXPECT_TRUE(SQL::Ejecuta_SQL(sentencia, QStringLiteral("Ventas.mdb"), false));
    EXPECT_EQ(filas("Ventas.mdb"), QList<qlonglong>({5}));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("INSERT INTO T VALUES (5) en Ventas.mdb fue ejecutado con éxito."));
    EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(mensajes.shown()[0].icon, MsgIcon::Information);

    // Failures show a description; silent ones show nothing.
    mensajes.clear();
    // Three answers for four calls: the last call passes true as its third argument, is silent,
    // and must not ask for one.
    mensajes.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
    EXPECT_FALSE(SQL::Ejecuta_SQL(QString(), QStringLiteral("Ventas.mdb"), false));
    EXPECT_FALSE(SQL::Ejecuta_SQL(sentencia, QStringLiteral("NoExiste.mdb"), false));
    EXPECT_FALSE(SQL::Ejecuta_SQL(QStringLiteral("UPDATE Nada SET N=1"), QStringLiteral("Ventas.mdb"), false));
    EXPECT_FALSE(SQL::Ejecuta_SQL(QStringLiteral("UPDATE Nada SET N=1"), QStringLiteral("Ventas.mdb"), true));
    ASSERT_EQ(mensajes.shown().size(), 3u);
    for (const auto& m : mensajes.shown()) {
        EXPECT_FALSE(m.text.isEmpty());
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(m.title, QStringLiteral("Atención"));
    }
    // Trying to open a database that does not exist must not leave a new file behind.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("NoExiste.mdb"))));
}

TEST_F(ScriptSQL, OnlyDatabasesOfTheDataFolder)
{
    QTemporaryDir fuera;
    const QString ajena = QDir(fuera.path()).filePath(QStringLiteral("Ajena.mdb"));
    {
        // The inner block ends the life of this handle before the file is linked to and named in
        // the statements below.
        auto db = platform::Database::create(ajena);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (N LONG)")));
    }
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("sub")));
    // The link has a plain name inside the data folder but leads to a file outside it, so a check
    // of the name alone would take it.
    ASSERT_TRUE(QFile::link(ajena, folder.file(QStringLiteral("Enlace.mdb"))));
    // Climbs out of the data folder and down into the other one, as "..\folder\Ajena.mdb". The
    // later variant through "sub\..\" needs the folder "sub" made above to be a real path.
    const QString relativa = QStringLiteral("..\\") + QDir(fuera.path()).dirName() + QStringLiteral("\\Ajena.mdb");

    // Each way of naming a base gets its own MessageScript, so exactly one message is expected per
    // refusal. An empty name is told as missing, the others as lying outside the data folder.
    for (const QString& base : {ajena, relativa, QStringLiteral("sub\\..\\") + relativa, QStringLiteral("C:\\Ajena.mdb"),
                                QStringLiteral("Enlace.mdb"), QString()}) {
        MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        EXPECT_TRUE(SQL::Ruta_Base_Propia(base).isEmpty()) << base.toStdString();
        EXPECT_FALSE(SQL::Ejecuta_SQL(QStringLiteral("INSERT INTO T VALUES (1)"), base, false)) << base.toStdString();
        EXPECT_EQ(mensajes.texts(), QStringList{base.isEmpty() ? QStringLiteral("No se ha indicado la base de datos.")
                                                               : QStringLiteral("La base de datos ha de estar en la carpeta de datos del programa.")})
            << base.toStdString();
    }
    // The count is taken from the outside file itself: a refusal that came after the statement had
    // run would leave a row here.
    auto db = platform::Database::open(ajena);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);

    // A leading backslash and another letter case are accepted, and the path returned carries the
    // real name of the file: "\VENTAS.MDB" gives the path of "Ventas.mdb".
    EXPECT_EQ(SQL::Ruta_Base_Propia(QStringLiteral("\\VENTAS.MDB")), QDir::cleanPath(folder.file(QStringLiteral("Ventas.mdb"))));
}

TEST_F(ScriptSQL, OneStatementOfAnAllowedKind)
{
    // One statement may end in a semicolon, and semicolons inside quotes or after "--" do not
    // count as separators. A second statement after a real semicolon is refused even when the
    // first is allowed, and a leading comment does not hide the kind of the statement. Text with
    // no statement in it, such as " ; ", is refused too.
    const struct {
        const char* sentencia;
        bool permitida;
    } casos[] = {
        {"UPDATE T SET N = 1", true},
        {"  insert into T values (1);", true},
        {"ALTER TABLE T ADD COLUMN Nombre VARCHAR(20)", true},
        {"CREATE TABLE U (A LONG)", true},
        {"DROP TABLE T", true},
        {"DELETE FROM T WHERE N = 1 -- ; ATTACH", true},
        {"UPDATE T SET N = 1 WHERE 'a;b' <> \"c;d\"", true},
        {"SELECT * FROM T", false},
        {"ATTACH DATABASE '/tmp/x.db' AS x", false},
        {"UPDATE T SET N = 1; ATTACH DATABASE '/tmp/x.db' AS x", false},
        {"/* c */ PRAGMA writable_schema = 1", false},
        {"VACUUM INTO '/tmp/copia.db'", false},
        {"CREATE VIRTUAL TABLE v USING fts5(a)", false},
        {"", false},
        {" ; ", false},
    };
    // Comprueba_Sentencia returns the reason for refusing, so an empty result means the statement
    // is allowed.
    for (const auto& c : casos)
        EXPECT_EQ(SQL::Comprueba_Sentencia(QString::fromUtf8(c.sentencia)).isEmpty(), c.permitida) << c.sentencia;

    MessageScript mensajes;
    // The same check guards Ejecuta_SQL, which shows the reason as its message.
    mensajes.answer(MsgResult::Ok);
    EXPECT_FALSE(SQL::Ejecuta_SQL(QStringLiteral("SELECT * FROM T"), QStringLiteral("Ventas.mdb"), false));
    EXPECT_EQ(mensajes.texts(), QStringList({QStringLiteral("No se puede ejecutar una consulta de selección.")}));
}

TEST_F(ScriptSQL, AutoScriptRunsItsRecordsOnceAndGoes)
{
    escribeScript({QStringLiteral("0"), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (1)"),
                   QStringLiteral("2024.mdb"), QStringLiteral("INSERT INTO T VALUES (2)"),
                   QStringLiteral(" 0 "), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO Nada VALUES (3)"),
                   QStringLiteral("Ventas.mdb")});    // a record without its statement is not run
    MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    SQL::Auto_Actualiza();
    EXPECT_EQ(filas("Ventas.mdb"), QList<qlonglong>({1}));
    EXPECT_EQ(filas("2024.mdb"), QList<qlonglong>({2}));
    // One answer was queued and one message is expected: the success in 2024.mdb. The silent
    // success and the failing record show nothing while the script runs.
    EXPECT_EQ(mensajes.texts(), QStringList({QStringLiteral("INSERT INTO T VALUES (2) en 2024.mdb fue ejecutado con éxito.")}));
    // Neither the script nor a renamed copy of it may stay in the folder.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("Auto*")}, QDir::Files).isEmpty());

    // Absent: nothing happens.
    SQL::Auto_Actualiza();
    EXPECT_EQ(filas("Ventas.mdb"), QList<qlonglong>({1}));
    EXPECT_EQ(mensajes.shown().size(), 1u);
}

TEST_F(ScriptSQL, AutoScriptThatCannotBeMovedOrDeletedRunsOnce)
{
    // Something in the way of the move: the script is recorded as applied instead.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Auto_Ejecutado.sql/ocupado")));
    // "Auto_Ejecutado.sql" is now a folder with something in it, so a file can neither be moved to
    // that name nor replace it.
    const QStringList script = {QStringLiteral("0"), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (7)")};
    escribeScript(script);
    SQL::Auto_Actualiza();
    EXPECT_EQ(filas("Ventas.mdb"), QList<qlonglong>({7}));

    // The same script still there at the next starts (it could not be deleted): not run again.
    for (int arranque = 0; arranque < 2; ++arranque) {
        // Writing the same lines again stands for a script that could not be deleted. T takes
        // duplicates, so a repeated run would give {7, 7} or more. As the file is written anew
        // each time, the record of what was applied has to recognise an identical script.
        escribeScript(script);
        SQL::Auto_Actualiza();
    }
    EXPECT_EQ(filas("Ventas.mdb"), QList<qlonglong>({7}));

    // A new script runs.
    escribeScript({QStringLiteral("0"), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (8)")});
    // The 7 is still there from the first script, and only the 8 is added: the earlier mark does
    // not block a script with other lines.
    SQL::Auto_Actualiza();
    EXPECT_EQ(filas("Ventas.mdb"), QList<qlonglong>({7, 8}));
}

TEST_F(ScriptSQL, AutoScriptActsOnlyInsideTheDataFolder)
{
    QTemporaryDir fuera;
    const QString ajena = QDir(fuera.path()).filePath(QStringLiteral("Ajena.mdb"));
    {
        auto db = platform::Database::create(ajena);
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (N LONG)")));
    }
    escribeScript({QStringLiteral("0"), ajena, QStringLiteral("INSERT INTO T VALUES (1)"),
                   QStringLiteral("0"), QStringLiteral("Ventas.mdb"),
                   QStringLiteral("ATTACH DATABASE '") + ajena + QStringLiteral("' AS x")});
    SQL::Auto_Actualiza();
    // Both records are silent, so the outcome is read from the outside database and not from
    // messages.
    auto db = platform::Database::open(ajena);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
}

// A damaged or wrong script stops at its first failing record, with one message kept for the
// start naming the line and the lines not run; what ran before it stays, nothing after it runs,
// and the script goes as after any run.
TEST_F(ScriptSQL, AutoScriptStopsAtItsFirstFailingRecord)
{
    QStringList basura;
    QStringList siguenBasura;
    for (int i = 0; i < 40; ++i) {
        basura << QStringLiteral("\x01\x02 basura %1 \xff").arg(i);
        if (i % 2 == 1 && i > 1)
            siguenBasura << QString::number(i + 1);
    }
    const struct {
        const char* caso;
        QStringList lineas;
        QString mensaje;
        QString siguen;
        QList<qlonglong> ventas;
    } casos[] = {
        {"basura", basura, QStringLiteral("Auto.sql, línea 2: "),
         QStringLiteral("No se ejecutan las sentencias que siguen (líneas %1).").arg(siguenBasura.join(QStringLiteral(", "))), {}},
        {"tras una buena",
         {QStringLiteral("0"), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (1)"),
          QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO Nada VALUES (2)"),
          QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (3)")},
         QStringLiteral("Auto.sql, línea 5: "), QStringLiteral("No se ejecutan las sentencias que siguen (línea 7)."), {1}},
        {"base inexistente",
         {QStringLiteral("Nada.mdb"), QStringLiteral("INSERT INTO T VALUES (1)"),
          QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (3)")},
         QStringLiteral("Auto.sql, línea 2: "), QStringLiteral("No se ejecutan las sentencias que siguen (línea 4)."), {}},
        {"la última",
         {QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO Nada VALUES (2)")},
         QStringLiteral("Auto.sql, línea 2: "), QString(), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one folder, so T is emptied before each; otherwise rows of the case
        // before would appear in the comparison.
        ASSERT_TRUE(platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))->execute(QStringLiteral("DELETE FROM T")));
        escribeScript(c.lineas);
        // No MessageScript is in place here: the one record of the table that succeeds is silent,
        // and failures wait for avisoAuto.
        SQL::Auto_Actualiza();
        const QString aviso = avisoAuto();
        EXPECT_TRUE(aviso.startsWith(c.mensaje)) << aviso.toStdString();
        // With no statements left the message is a single line; otherwise the sentence about them
        // follows after a line break.
        if (c.siguen.isEmpty())
            EXPECT_FALSE(aviso.contains(u'\n')) << aviso.toStdString();
        else
            EXPECT_TRUE(aviso.endsWith(QStringLiteral("\r\n") + c.siguen)) << aviso.toStdString();
        // Showing the message uses it up, so a second call has nothing to show.
        EXPECT_EQ(avisoAuto(), QString());
        EXPECT_EQ(filas("Ventas.mdb"), c.ventas);
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("Auto*")}, QDir::Files).isEmpty());
    }
}

// A statement that never ends is stopped at the time of "Auto_Tiempo.ini", its changes undone,
// silent or not; it is named with the lines not run after it, and the script goes.
TEST_F(ScriptSQL, AutoScriptStopsAStatementThatRunsPastItsTime)
{
    // The recursion has no end condition, so count(*) never yields a value and the WHERE is never
    // decided. Wrapping it in a DELETE makes it a statement of an allowed kind.
    const QString sinFin = QStringLiteral("DELETE FROM T WHERE N = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                          "SELECT x + 1 FROM c) SELECT count(*) FROM c)");
    // A limit of 0.2 seconds, written with a decimal comma, keeps the test short; the default of 5
    // seconds would be waited out in each case.
    testing_support::writeFile(folder.file(SQL::kFicheroTiempoAuto), "0,2\r\n");
    EXPECT_EQ(SQL::Limite_Auto_Ms(), 200);
    const QString detenida = QStringLiteral("«%1» en Ventas.mdb no ha terminado en 0,2 segundos: se ha detenido sin cambiar nada.");
    const struct {
        const char* caso;
        QStringList lineas;
        QStringList exitos;
        QString aviso;
        QList<qlonglong> ventas;
    } casos[] = {
        {"con sentencias detrás",
         {QStringLiteral("0"), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (1)"),
          QStringLiteral("Ventas.mdb"), sinFin,
          QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (3)"),
          QStringLiteral("0"), QStringLiteral("2024.mdb"), QStringLiteral("INSERT INTO T VALUES (4)")},
         {},
         QStringLiteral("Auto.sql, línea 5: ") + detenida.arg(sinFin)
             + QStringLiteral("\r\nNo se ejecutan las sentencias que siguen (líneas 7, 10)."),
         {1}},
        {"silenciosa y la última",
         {QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (2)"),
          QStringLiteral("0"), QStringLiteral("Ventas.mdb"), sinFin},
         {QStringLiteral("INSERT INTO T VALUES (2) en Ventas.mdb fue ejecutado con éxito.")},
         QStringLiteral("Auto.sql, línea 5: ") + detenida.arg(sinFin),
         {2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))->execute(QStringLiteral("DELETE FROM T")));
        escribeScript(c.lineas);
        MessageScript mensajes;
        // One answer for each success expected; the message about the stopped statement is not
        // among them, as it is kept for avisoAuto.
        for (qsizetype i = 0; i < c.exitos.size(); ++i)
            mensajes.answer(MsgResult::Ok);
        SQL::Auto_Actualiza();
        EXPECT_EQ(mensajes.texts(), c.exitos);
        EXPECT_EQ(avisoAuto(), c.aviso);
        // The row inserted before the endless DELETE is still there, and no later record has added
        // one.
        EXPECT_EQ(filas("Ventas.mdb"), c.ventas);
        EXPECT_EQ(filas("2024.mdb"), QList<qlonglong>());
        // The pattern is narrower than in the other tests because "Auto_Tiempo.ini" is a setting
        // and stays in the folder.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("Auto*.sql")}, QDir::Files).isEmpty());
    }
}

// The time limit: a missing file or a value that is no time above 0 gives the 5 s.
TEST_F(ScriptSQL, AutoScriptTimeLimitSetting)
{
    EXPECT_EQ(SQL::Limite_Auto_Ms(), 5000);
    // Comma and point both work as the decimal sign and spaces around the number are ignored: "
    // 1,5 " gives 1500. Zero, negative numbers, words and an empty line fall back to 5000.
    const struct {
        const char* texto;
        int ms;
    } casos[] = {{"2", 2000}, {" 1,5 ", 1500}, {"0.5", 500}, {"0", 5000}, {"-3", 5000}, {"abc", 5000}, {"", 5000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        testing_support::writeFile(folder.file(SQL::kFicheroTiempoAuto), QByteArray(c.texto) + "\r\n");
        EXPECT_EQ(SQL::Limite_Auto_Ms(), c.ms);
    }
}

namespace {

// Follows directly after the ": " that ends the expected starts below; the two together make the
// whole message the console shows.
const QString kDetenidaLargo = QStringLiteral("se ha detenido sin cambiar nada.");

// A statement of about `bytes` that sets N to a number it computes from a long text.
QString sentenciaLarga(const char* inicio, qsizetype bytes)
{
    // The number stored equals `bytes`, so the row proves that the whole text reached the engine:
    // a cut statement would not give 20 << 20, which is 20971520.
    return QString::fromLatin1(inicio) + QStringLiteral("length('") + QString(bytes, u'x') + QStringLiteral("')");
}

QString insercionLarga(qsizetype bytes)
{
    // The repeated piece ", (1)" has 5 characters, so `bytes` / 5 copies add about `bytes`
    // characters. For 360 << 10, or 368640, that is 73728 copies and, with the first value, 73729
    // rows.
    return QStringLiteral("INSERT INTO T VALUES (1)") + QStringLiteral(", (1)").repeated(bytes / 5);
}

} // namespace

// Statements of megabytes run and are named by an excerpt of a few hundred characters with their
// line; one that would make a value of gigabytes is stopped by the engine's bounds, named, never
// told as done.
TEST_F(ScriptSQL, AutoScriptBoundsItsStatementsAndTheirMessages)
{
    const QString printf900 = QStringLiteral("UPDATE T SET N = length(printf('%.*c', 900000000, 'x'))");
    // hex writes two characters for each byte, so 400 million bytes would become a text of 800
    // million.
    const QString randomblob = QStringLiteral("UPDATE T SET N = length(hex(randomblob(400000000)))");
    // Texts of 2 MB and 1 MB the engine would compare for minutes in one call.
    const QString instr = QStringLiteral("UPDATE T SET N = instr(printf('%.*c', 2000000, 'a'), printf('%.*c', 1000000, 'a') || 'b')");
    // At each of about a million positions the search matches a million letters before the final
    // "b" differs, some 10^12 comparisons. The texts themselves are far below 64 MB, so the bound
    // on the size of a value would not stop them.
    const QString replace =
        QStringLiteral("UPDATE T SET N = length(replace(printf('%.*c', 2000000, 'a'), printf('%.*c', 1000000, 'a') || 'b', 'x'))");
    const QString siguen = QStringLiteral("\r\nNo se ejecutan las sentencias que siguen (línea 7).");
    // In the UPDATE case the silent 1 becomes 20971520 and sorts after the 3 added later. The
    // INSERT case expects 73730 ones, the silent one and the 73729 of the statement, and then the
    // 3. A stopped statement leaves just {1}.
    const struct {
        const char* caso;
        QString sentencia;
        QList<qlonglong> ventas;   // after the silent 1 and the statement, and 3 when it ran
        QString exito;             // the start of its message of success
        QString aviso;             // the start of the message of the script stopped
    } casos[] = {
        {"UPDATE de 20 MB", sentenciaLarga("UPDATE T SET N = ", 20 << 20), {3, 20 << 20},
         QStringLiteral("UPDATE T SET N = length('xxx"), QString()},
        {"INSERT de 360 KB", insercionLarga(360 << 10), QList<qlonglong>(1 + (360 << 10) / 5 + 1, 1) << 3,
         QStringLiteral("INSERT INTO T VALUES (1), (1)"), QString()},
        {"printf de 900 millones", printf900, {1}, QString(),
         QStringLiteral("Auto.sql, línea 5: «%1» en Ventas.mdb da un valor de más de 64 MB: ").arg(printf900)},
        {"randomblob de 400 millones", randomblob, {1}, QString(),
         QStringLiteral("Auto.sql, línea 5: «%1» en Ventas.mdb da un valor de más de 64 MB: ").arg(randomblob)},
        {"instr de 1 MB en 2 MB", instr, {1}, QString(),
         QStringLiteral("Auto.sql, línea 5: «%1» en Ventas.mdb no terminaría en 5 segundos (una función recibe textos demasiado largos): ").arg(instr)},
        {"replace de 1 MB en 2 MB", replace, {1}, QString(),
         QStringLiteral("Auto.sql, línea 5: «%1» en Ventas.mdb no terminaría en 5 segundos (una función recibe textos demasiado largos): ").arg(replace)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))->execute(QStringLiteral("DELETE FROM T")));
        escribeScript({QStringLiteral("0"), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (1)"),
                       QStringLiteral("Ventas.mdb"), c.sentencia, QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (3)")});
        MessageScript mensajes;
        // The number of notices differs by case, two or none, so they are accepted as they come
        // and counted afterwards.
        mensajes.acceptNotices();
        SQL::Auto_Actualiza();
        const QString aviso = avisoAuto();
        QStringList exitos = mensajes.texts();
        if (c.exito.isEmpty()) {
            EXPECT_TRUE(exitos.isEmpty()) << exitos.join(u'\n').toStdString();
            // The texts can hold statements of megabytes, so only a piece of them is printed on a
            // failure.
            EXPECT_TRUE(aviso.startsWith(c.aviso)) << aviso.left(500).toStdString();
            EXPECT_TRUE(aviso.endsWith(kDetenidaLargo + siguen)) << aviso.right(300).toStdString();
        } else {
            ASSERT_EQ(exitos.size(), 2);
            EXPECT_TRUE(exitos[0].startsWith(c.exito)) << exitos[0].left(300).toStdString();
            // A statement too long to show in full is told by its start, its number of characters
            // and its line; the short one after it is named whole and without a line.
            EXPECT_TRUE(exitos[0].endsWith(QStringLiteral(" caracteres) (Auto.sql, línea 5) en Ventas.mdb fue ejecutado con éxito.")))
                << exitos[0].right(300).toStdString();
            // This bound also holds for the statement of 20 MB, so the message does not grow with
            // the statement.
            EXPECT_LE(exitos[0].size(), 450);
            EXPECT_EQ(exitos[1], QStringLiteral("INSERT INTO T VALUES (3) en Ventas.mdb fue ejecutado con éxito."));
            EXPECT_EQ(aviso, QString());
        }
        EXPECT_EQ(filas("Ventas.mdb"), c.ventas);
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("Auto*")}, QDir::Files).isEmpty());
    }

    // The console: the same bounds, the same names.
    MessageScript mensajes;
    // Statements run this way have no script behind them, so their messages carry no "Auto.sql"
    // line and are shown at once.
    mensajes.acceptNotices();
    EXPECT_FALSE(SQL::Ejecuta_SQL(printf900, QStringLiteral("Ventas.mdb"), false));
    EXPECT_FALSE(SQL::Ejecuta_SQL(instr, QStringLiteral("Ventas.mdb"), false));
    EXPECT_EQ(mensajes.texts(),
              QStringList({QStringLiteral("«%1» en Ventas.mdb da un valor de más de 64 MB: ").arg(printf900) + kDetenidaLargo,
                           QStringLiteral("«%1» en Ventas.mdb no terminaría en 5 segundos (una función recibe textos demasiado largos): ").arg(instr) + kDetenidaLargo}));
}

namespace {

// What the child's start shows: the first message tells the parent, which ends the child there.
class MensajeQueSeQueda : public platform::MessageBackend {
public:
    // Never returns, so the code that asked for the message goes no further. The parent must be
    // told before the loop, as it waits for that line before it kills the process.
    platform::MsgAnswer show(const platform::ShownMessage&) override
    {
        testing_support::tellReady();
        for (;;)
            QThread::sleep(1);
    }
};

// Environment variable through which the parent hands its data folder to the child process.
const char* const kCarpetaHijo = "VENDARO_SQL_CARPETA";

} // namespace

// Run by AStartKilledDuringItsMessageTellsItAtTheNext: the start's script, then its stopped message.
TEST(ScriptSQLHijo, DISABLED_StartEndsDuringItsMessage)
{
    // The folder has to be set before the script is looked for, so that the child works on the
    // parent's files.
    platform::setDataFolder(qEnvironmentVariable(kCarpetaHijo));
    MensajeQueSeQueda queda;
    platform::setMessageBackend(&queda);
    // A message of success holds the child inside this call, before the next record runs. When a
    // statement is stopped no message appears here, and the child is held in the call below.
    SQL::Auto_Actualiza();
    SQL::Muestra_Aviso_Auto();
}

// A start killed while its message is on screen: the next start shows that message, runs what
// the script had left (nothing twice) and shows what that tells.
TEST_F(ScriptSQL, AStartKilledDuringItsMessageTellsItAtTheNext)
{
    const QString printf900 = QStringLiteral("UPDATE T SET N = length(printf('%.*c', 900000000, 'x'))");
    const QString exito3 = QStringLiteral("INSERT INTO T VALUES (3) en Ventas.mdb fue ejecutado con éxito.");
    const struct {
        const char* caso;
        QString sentencia;
        QStringList exitos;    // the starts of the messages the next start shows
        QString aviso;         // the start of the message of the script stopped
        QList<qlonglong> ventas;
    } casos[] = {
        {"el éxito de un UPDATE de 360 KB", sentenciaLarga("UPDATE T SET N = ", 360 << 10),
         {QStringLiteral("UPDATE T SET N = length('xxx"), exito3}, QString(), {3, 360 << 10}},
        {"una sentencia detenida", printf900, {},
         QStringLiteral("Auto.sql, línea 5: «%1» en Ventas.mdb da un valor de más de 64 MB: ").arg(printf900), {1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))->execute(QStringLiteral("DELETE FROM T")));
        escribeScript({QStringLiteral("0"), QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (1)"),
                       QStringLiteral("Ventas.mdb"), c.sentencia, QStringLiteral("Ventas.mdb"), QStringLiteral("INSERT INTO T VALUES (3)")});
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("ScriptSQLHijo.DISABLED_StartEndsDuringItsMessage"),
                                        {{QString::fromLatin1(kCarpetaHijo), folder.path()}});
        // Returns once the child is inside its message, so the kill falls at that moment and not
        // before the statement has run.
        ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardError().toStdString();
        // The child gets no chance to tidy up, so whatever the next start knows must already be in
        // the files.
        hijo.kill();
        // The child must be gone before this process works on the same databases and script.
        ASSERT_TRUE(hijo.waitForFinished(30000));

        MessageScript mensajes;
        mensajes.acceptNotices();
        SQL::Auto_Actualiza();
        // Copied before the calls below, so that its size can be compared with the messages
        // gathered by the end.
        const QStringList exitos = mensajes.texts();
        ASSERT_EQ(exitos.size(), c.exitos.size()) << exitos.join(u'\n').left(2000).toStdString();
        for (qsizetype i = 0; i < exitos.size(); ++i)
            EXPECT_TRUE(exitos[i].startsWith(c.exitos[i])) << exitos[i].left(300).toStdString();
        // An empty prefix would match any text, so a case that expects no message is checked for
        // emptiness instead.
        const QString aviso = avisoAuto();
        EXPECT_TRUE(c.aviso.isEmpty() ? aviso.isEmpty() : aviso.startsWith(c.aviso)) << aviso.left(500).toStdString();
        EXPECT_EQ(filas("Ventas.mdb"), c.ventas);
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("Auto*")}, QDir::Files).isEmpty());
        // Told once.
        SQL::Auto_Actualiza();
        EXPECT_EQ(avisoAuto(), QString());
        // The list goes on growing from one start to the next, so an unchanged size means that the
        // second start showed nothing.
        EXPECT_EQ(mensajes.texts().size(), exitos.size());
    }
}
