/*
 * Checks how damaged databases are found at the start, how their two copies ".001" and ".002" are
 * rotated, and how a restore is offered. The helpers build small SQLite files in a temporary data
 * folder and then spoil them; the tests run the start's check or the background copy and compare
 * files, table contents and messages. A MessageScript supplies the answers in advance and records
 * what was shown. Locks held by another till and deaths in the middle of a copy need a second
 * process, so two tests marked DISABLED_ are run by others as children, steered by environment
 * variables.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "foundation/revision_bases.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "foundation/fabricante.h"

using namespace Principal;
using testing_support::readFile;
using testing_support::TempDataFolder;

namespace {

// A database with one table T holding the given values.
void creaBase(const QString& ruta, const QStringList& valores)
{
    // Lets the same path be built again from nothing, as the tests do after damaging a file.
    QFile::remove(ruta);
    auto db = platform::Database::create(ruta);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (V VARCHAR(20))")));
    // The tables every yearly file holds.
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE GralFact (Numero LONG)")));
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE DetFact (Numero LONG)")));
    for (const QString& v : valores)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T (V) VALUES (?)"), {v}));
}

// Gives the column V in reading order. A file that cannot be opened or read yields a marker text
// instead of an empty list, so a comparison fails with the reason in sight.
QStringList valores(const QString& ruta)
{
    QStringList out;
    auto db = platform::Database::open(ruta);
    if (!db)
        return {QStringLiteral("<no abre>")};
    auto rs = db->openRecordset(QStringLiteral("SELECT V FROM T"));
    if (!rs)
        return {QStringLiteral("<no lee>")};
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out << rs->text(QStringLiteral("V"));
    return out;
}

// Plain text of 5800 bytes. It lacks the header that a SQLite file starts with, so its content
// cannot pass for a database.
const QByteArray kBasura = QByteArray("esto no es una base de datos ").repeated(200);

void estropea(const QString& ruta)
{
    testing_support::writeFile(ruta, kBasura);
}

// Damaged files set aside by a restore; the text after the last dash varies, hence the pattern.
QStringList apartados(const TempDataFolder& folder)
{
    return QDir(folder.path()).entryList({QStringLiteral("*.deteriorada-*")}, QDir::Files);
}

// The maker's address closes the message.
QString noReconstruida()
{
    // The whole text shown when no sound copy exists. It names 2030.mdb, so it serves the tests
    // with that file alone.
    return QStringLiteral(
               "Se ha detectado deteriorada la base de datos: 2030.mdb. Dicha base de datos no ha podido ser "
               "reconstruida. El motivo más probable es un cierre inesperado del programa o un corte de luz. Puede "
               "funcionarle indebidamente el programa. Si es así contacte con ")
        + Basico::Direccion_Web();
}

// The expected question, dated by the copy's own modification time. Tests also build it after a
// restore, so it matches only if restoring leaves the date of the copy as it was.
QString preguntaRestaurar(const QString& nombre, const QString& copia)
{
    return QStringLiteral("Se ha detectado deteriorada la base de datos: ") + nombre
        + QStringLiteral(". Dicha base de datos puede ser restaurada a una copia de la misma que se guarda con fecha: ")
        + QFileInfo(copia).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
        + QStringLiteral(". Perderá algunos datos posteriores a dicha fecha. Si no se restaura el programa funcionará "
                         "indebidamente. ¿ Desea restaurarla ?");
}

// "2030.mdb" with its "001" copy made at a start, then damaged.
QString deterioradaConCopia(const TempDataFolder& folder)
{
    const QString base = folder.file(QStringLiteral("2030.mdb"));
    creaBase(base, {QStringLiteral("uno")});
    // This start finds a sound file and makes "2030.001". It has to come before the damage, since
    // a damaged file is not copied.
    Revisa_Bases();
    estropea(base);
    return base;
}

} // namespace

// Copy names come from replacing the text "mdb" by the number in three digits, wherever it stands
// in the name.
TEST(RevisaBases, NombresDeLasCopias)
{
    EXPECT_EQ(Nombre_Copia(QStringLiteral("Ventas.mdb"), 1), QStringLiteral("Ventas.001"));
    EXPECT_EQ(Nombre_Copia(QStringLiteral("2016.mdb"), 2), QStringLiteral("2016.002"));
    // Both places are replaced, the one at the start of the name as well as the extension.
    EXPECT_EQ(Nombre_Copia(QStringLiteral("mdbx.mdb"), 1), QStringLiteral("001x.001"));
    // The replacement minds the letter case, so nothing matches here, and an empty name tells that
    // the file can have no copies.
    EXPECT_EQ(Nombre_Copia(QStringLiteral("VIEJA.MDB"), 1), QString());
}

// The first start makes "001" alone. After a change the second start moves that copy to "002" and
// puts the new state in "001", so the older copy stays one step behind.
TEST(RevisaBases, RotacionDeCopiasEnDosArranques)
{
    TempDataFolder folder;
    const QString base = folder.file(QStringLiteral("2030.mdb"));
    creaBase(base, {QStringLiteral("uno")});
    // No answers are prepared, as sound files must not lead to any message.
    platform::MessageScript script;

    Revisa_Bases();
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.001"))), QStringList{QStringLiteral("uno")});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2030.002"))));

    {
        // The inner block closes the database before the next start looks at the file.
        auto db = platform::Database::open(base);
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T (V) VALUES ('dos')")));
    }
    Revisa_Bases();
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.001"))), (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.002"))), QStringList{QStringLiteral("uno")});
    EXPECT_TRUE(script.shown().empty());
    // Names with ".nueva-" belong to copies still being made, and none may remain. Hidden files
    // are listed too, or such a leftover could go unnoticed.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".nueva-")).isEmpty());
}

// The function given to Revisa_Bases_Inicio tells whether another instance is running. If it says
// yes, the whole check is left out, copies and messages alike.
TEST(RevisaBases, OtraInstanciaNoRevisaNada)
{
    TempDataFolder folder;
    creaBase(folder.file(QStringLiteral("2030.mdb")), {QStringLiteral("uno")});
    estropea(folder.file(QStringLiteral("Ventas.mdb")));
    platform::MessageScript script;

    // The damaged "Ventas.mdb" would cause a message and the sound "2030.mdb" a copy, so the
    // absence of both shows that nothing was checked.
    Revisa_Bases_Inicio([] { return true; });
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2030.001"))));
    EXPECT_TRUE(script.shown().empty());

    // Alone, it checks: the damaged "Ventas.mdb" (with no copy) is told.
    script.answer(platform::MsgResult::Ok);
    Revisa_Bases_Inicio([] { return false; });
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("2030.001"))));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].text.startsWith(
        QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb. Dicha base de datos no ha podido")));
}

// Answering Yes puts the copy in the place of the database. The damaged file is renamed, not
// deleted, so whatever can still be saved from it is not lost.
TEST(RevisaBases, DeterioradaRestauradaConSi)
{
    TempDataFolder folder;
    const QString base = deterioradaConCopia(folder);

    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    Revisa_Bases();

    ASSERT_EQ(script.shown().size(), 1u);
    // The date in the text is that of "001", the copy that the restore uses.
    EXPECT_EQ(script.shown()[0].text, preguntaRestaurar(QStringLiteral("2030.mdb"), folder.file(QStringLiteral("2030.001"))));
    EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));

    EXPECT_EQ(valores(base), QStringList{QStringLiteral("uno")});
    // The damaged file is kept aside, whole.
    const QStringList aparte = apartados(folder);
    // Exactly one file set aside: a restore must neither lose the damaged file nor store it twice.
    ASSERT_EQ(aparte.size(), 1);
    EXPECT_TRUE(aparte[0].startsWith(QLatin1String("2030.mdb.deteriorada-")));
    EXPECT_EQ(readFile(folder.file(aparte[0])), kBasura);
    // Copies are not rotated at this start.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2030.002"))));
}

// Answering No leaves both the database and its copies byte for byte as they were, and a second
// message warns about going on with a damaged file.
TEST(RevisaBases, DeterioradaConservadaConNo)
{
    TempDataFolder folder;
    const QString base = deterioradaConCopia(folder);
    const QByteArray copia = readFile(folder.file(QStringLiteral("2030.001")));

    platform::MessageScript script;
    // Answers are used in the order given: No for the question, Ok for the warning that follows
    // it.
    script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
    Revisa_Bases();

    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("El programa puede funcionar indebidamente."));
    EXPECT_EQ(script.shown()[1].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Atención"));
    EXPECT_EQ(readFile(base), kBasura);
    EXPECT_EQ(readFile(folder.file(QStringLiteral("2030.001"))), copia);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2030.002"))));
    EXPECT_TRUE(apartados(folder).isEmpty());
}

// A copy is tested before it is offered. Here "001" is damaged as well, so the question must carry
// the date of "002" and the restore must take its data.
TEST(RevisaBases, SeOfreceLaCopiaAnteriorSiLaUltimaEstaDeteriorada)
{
    TempDataFolder folder;
    const QString base = folder.file(QStringLiteral("2030.mdb"));
    estropea(base);
    estropea(folder.file(QStringLiteral("2030.001")));
    creaBase(folder.file(QStringLiteral("2030.002")), {QStringLiteral("antigua")});

    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    Revisa_Bases();

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, preguntaRestaurar(QStringLiteral("2030.mdb"), folder.file(QStringLiteral("2030.002"))));
    EXPECT_EQ(valores(base), QStringList{QStringLiteral("antigua")});
}

// With no sound copy there is nothing to offer, so a message with just an Ok button takes the
// place of the question.
TEST(RevisaBases, SinCopiaSanaSoloAvisa)
{
    TempDataFolder folder;
    const QString base = folder.file(QStringLiteral("2030.mdb"));
    estropea(base);
    estropea(folder.file(QStringLiteral("2030.001")));

    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    Revisa_Bases();

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, noReconstruida());
    EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Critical);
    // Neither file is changed: the damaged copy does not replace the base, nor the base the copy.
    EXPECT_EQ(readFile(base), kBasura);
    EXPECT_EQ(readFile(folder.file(QStringLiteral("2030.001"))), kBasura);
}

// A master database (any letter case of "ventas") must also read its articles.
TEST(RevisaBases, VentasSinArticulosEstaDeteriorada)
{
    {
        TempDataFolder folder;
        // The file opens and has the yearly tables but no Arts. Under a master's name that is
        // damage, and the capitals must not hide that it is the master.
        creaBase(folder.file(QStringLiteral("VENTAS.mdb")), {});
        EXPECT_EQ(Estado_Base_Datos(QStringLiteral("VENTAS.mdb")), Estado_Base::Deteriorada);
    }
    TempDataFolder folder;
    Basico::Prepara_Instalacion();
    EXPECT_EQ(Estado_Base_Datos(QStringLiteral("Ventas.mdb")), Estado_Base::Sana);
    // A missing file has a state of its own, so it is not reported as damaged.
    EXPECT_EQ(Estado_Base_Datos(QStringLiteral("Nada.mdb")), Estado_Base::Ausente);
}

// The state comes from the kind of failure, never from the words of its message (which name
// the file).
TEST(RevisaBases, DanadaAunqueSuNombreDigaOcupada)
{
    TempDataFolder folder;
    // These names put the words for busy and locked into the error message. A check that searched
    // the message would take the damage for a lock held by another till.
    for (const QString& nombre : {QStringLiteral("ocupada.mdb"), QStringLiteral("busy.mdb"),
                                  QStringLiteral("locked.mdb")}) {
        estropea(folder.file(nombre));
        EXPECT_EQ(Estado_Base_Datos(nombre), Estado_Base::Deteriorada) << nombre.toStdString();
    }
}

// A name with "MDB" in capitals has no copy names: it is tested but never copied over itself.
TEST(RevisaBases, NombreEnMayusculasSinCopias)
{
    TempDataFolder folder;
    const QString base = folder.file(QStringLiteral("VIEJA.MDB"));
    creaBase(base, {QStringLiteral("uno")});
    platform::MessageScript script;
    Revisa_Bases();
    EXPECT_EQ(valores(base), QStringList{QStringLiteral("uno")});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("VIEJA.MDB")});
}

// Run by RevisaBases.OcupadaNoSeTocaNiSeOfrece in a child process: holds the database locked
// until the marker file is removed.
TEST(RevisaBases, DISABLED_HijoBloqueaLaBase)
{
    // The parent passes the path in this variable. In an ordinary run, even one that includes
    // disabled tests, it is empty and the test skips itself.
    const QString ruta = qEnvironmentVariable("VENDARO_HIJO_BLOQUEA");
    if (ruta.isEmpty())
        GTEST_SKIP() << "solo en un proceso hijo";
    auto db = platform::Database::open(ruta);
    ASSERT_TRUE(db);
    // An exclusive transaction in another process is what makes the parent find the file busy
    // rather than damaged.
    ASSERT_TRUE(db->execute(QStringLiteral("BEGIN EXCLUSIVE")));
    const QString marca = ruta + QStringLiteral(".bloqueada");
    // The marker must exist before the parent is told to go on. Otherwise the parent could remove
    // it too early, and the child, creating it afterwards, would hold the lock until its time ran
    // out.
    QFile(marca).open(QIODevice::WriteOnly);
    testing_support::tellReady();
    // Ends the child by itself if the parent dies and never removes the marker.
    QDeadlineTimer limite(std::chrono::minutes(3));
    while (QFile::exists(marca) && !limite.hasExpired())
        QThread::msleep(20);
    db->execute(QStringLiteral("ROLLBACK"));
}

// A database held by another till: the busy question, answered No, and then it is neither
// offered for restore nor copied.
TEST(RevisaBases, OcupadaNoSeTocaNiSeOfrece)
{
    TempDataFolder folder;
    const QString base = folder.file(QStringLiteral("2030.mdb"));
    creaBase(base, {QStringLiteral("uno")});
    // Makes a sound copy first, so that a restore could be offered; that none is offered is then
    // due to the lock.
    Revisa_Bases();
    const QByteArray copia = readFile(folder.file(QStringLiteral("2030.001")));
    // Changed since its copy, so that this start looks at it.
    ASSERT_TRUE(platform::Database::open(base)->execute(QStringLiteral("INSERT INTO T (V) VALUES ('dos')")));

    QProcess hijo;
    testing_support::startChildTest(hijo, QStringLiteral("RevisaBases.DISABLED_HijoBloqueaLaBase"),
                                    {{QStringLiteral("VENDARO_HIJO_BLOQUEA"), base}});
    // Goes on once the child holds the lock. Without this wait the check could run on a free file
    // and ask nothing.
    ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardOutput().toStdString();
    const QString marca = base + QStringLiteral(".bloqueada");

    platform::MessageScript script;
    script.answer(platform::MsgResult::No);
    // The waiting time is shared by the whole process, so it is kept here and put back right after
    // the check for the tests that follow.
    const int espera = platform::Database::busyTimeout();
    // A short wait, so that the busy question comes up soon instead of after the usual time.
    platform::Database::setBusyTimeout(300);
    Revisa_Base(QStringLiteral("2030.mdb"));
    platform::Database::setBusyTimeout(espera);
    // Removing the marker makes the child roll back and finish; the base cannot be read below
    // while the lock stands.
    QFile::remove(marca);
    ASSERT_TRUE(hijo.waitForFinished(60000));
    EXPECT_TRUE(testing_support::childPassed(hijo));

    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?")});
    // The copy is unchanged and no "002" appeared, so the row added since was not copied while the
    // file was busy.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("2030.001"))), copia);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2030.002"))));
    EXPECT_TRUE(apartados(folder).isEmpty());
    EXPECT_EQ(valores(base), (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
}

namespace {

// A database with enough rows to span many pages (so that a cut file loses some).
void creaBaseGrande(const QString& ruta, const QString& primero)
{
    creaBase(ruta, {primero});
    auto db = platform::Database::open(ruta);
    ASSERT_TRUE(db);
    // With Arts the same file can also serve as a master, which needs its articles to count as
    // sound.
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Arts (CBarras VARCHAR(50))")));
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO GralFact (Numero) VALUES (?)"), {i}));
    // One text of 200 digits for each of the 400 numbers, about 80,000 characters in all. SQLite
    // does not enforce the declared length of 20. With the first value the table has 401 rows.
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T (V) SELECT printf('%0200d', Numero) FROM GralFact")));
}

// Opening for reading and writing keeps the content, so resize alone decides what is lost:
// everything at size 0, the second half at half the size.
void recorta(const QString& ruta, qint64 tamano)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(tamano));
}

// A kind of damage: a name for the failure trace, and what it does to the file at the given path.
struct Dano {
    const char* nombre;
    std::function<void(const QString&)> aplica;
};

// The three ways in which a file is spoiled: nothing left, the first half left, or the whole
// content overwritten.
const Dano kDanos[] = {
    {"vacia", [](const QString& r) { recorta(r, 0); }},
    {"recortada", [](const QString& r) { recorta(r, QFileInfo(r).size() / 2); }},
    {"basura", [](const QString& r) { estropea(r); }},
};

} // namespace

// An emptied, cut or overwritten file, yearly or master, is damaged: its copies are never rotated
// over with it, the restore is offered with the copy's date, and Yes brings the data back.
TEST(RevisaBases, VaciaRecortadaOBasuraSeOfreceRestaurar)
{
    // Two names by three kinds of damage give six runs, each in a folder of its own.
    for (const char* nombre : {"2030.mdb", "Ventas.mdb"}) {
        for (const Dano& dano : kDanos) {
            SCOPED_TRACE(std::string(nombre) + " " + dano.nombre);
            TempDataFolder folder;
            const QString base = folder.file(QString::fromLatin1(nombre));
            const QString copia1 = folder.file(Nombre_Copia(QString::fromLatin1(nombre), 1));
            const QString copia2 = folder.file(Nombre_Copia(QString::fromLatin1(nombre), 2));
            creaBaseGrande(base, QStringLiteral("uno"));
            Revisa_Bases();
            // A change between the two starts makes the second copy as well, so that "001" and
            // "002" both exist and differ. A rotation over either of them would then show.
            ASSERT_TRUE(platform::Database::open(base)->execute(QStringLiteral("INSERT INTO T (V) VALUES ('dos')")));
            Revisa_Bases();
            const QByteArray antes1 = readFile(copia1);
            const QByteArray antes2 = readFile(copia2);
            ASSERT_FALSE(antes2.isEmpty());
            dano.aplica(base);

            // Two starts answered No: the copies stay as they were.
            for (int arranque = 0; arranque < 2; ++arranque) {
                // The question has to come back at the second start: a No must not make the
                // damaged file count as already checked.
                platform::MessageScript script;
                script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
                Revisa_Bases();
                ASSERT_EQ(script.shown().size(), 2u);
                EXPECT_EQ(script.shown()[0].text, preguntaRestaurar(QString::fromLatin1(nombre), copia1));
                EXPECT_EQ(readFile(copia1), antes1);
                EXPECT_EQ(readFile(copia2), antes2);
            }

            platform::MessageScript script;
            script.answer(platform::MsgResult::Yes);
            Revisa_Bases();
            EXPECT_EQ(script.texts().size(), 1);
            EXPECT_EQ(valores(base).mid(0, 1), QStringList{QStringLiteral("uno")});
            // The 401 rows of the large table and the one added before the last sound copy, so the
            // restore brought back "001" and not "002".
            EXPECT_EQ(valores(base).size(), 402);
        }
    }
}

// A file that lost tables since its last copy does not replace that copy.
TEST(RevisaBases, MenosTablasQueSuCopiaSeOfreceRestaurar)
{
    TempDataFolder folder;
    const QString base = folder.file(QStringLiteral("2030.mdb"));
    creaBase(base, {QStringLiteral("uno")});
    Revisa_Bases();
    const QByteArray copia = readFile(folder.file(QStringLiteral("2030.001")));
    // GralFact and DetFact remain and the file is still a valid database. The loss of T can be
    // noticed only by comparing with the copy.
    ASSERT_TRUE(platform::Database::open(base)->execute(QStringLiteral("DROP TABLE T")));

    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    Revisa_Bases();
    EXPECT_EQ(script.texts().size(), 1);
    EXPECT_EQ(valores(base), QStringList{QStringLiteral("uno")});
    // Had the poorer file been copied, "001" would have lost T too, and the data would survive in
    // "002" until the next rotation.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("2030.001"))), copia);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2030.002"))));
}

// A second start on an unchanged folder makes no new copy (nor checks the files again); a
// changed file gets one, and its older copy moves to "002".
TEST(RevisaBases, SegundoArranqueSoloCopiaLoQueCambio)
{
    TempDataFolder folder;
    creaBase(folder.file(QStringLiteral("2029.mdb")), {QStringLiteral("viejo")});
    creaBase(folder.file(QStringLiteral("2030.mdb")), {QStringLiteral("uno")});
    platform::MessageScript script;
    Revisa_Bases();
    // Date and bytes of a file together. A copy made again with equal content would still show by
    // its date; a file that does not exist gives -1.
    const auto marca = [&](const char* f) {
        const QFileInfo i(folder.file(QString::fromLatin1(f)));
        return std::make_pair(i.exists() ? i.lastModified().toMSecsSinceEpoch() : -1, readFile(i.filePath()));
    };
    const auto copia2029 = marca("2029.001");
    const auto copia2030 = marca("2030.001");
    // Lets the clock move on, so that a copy written again would carry another date than the one
    // noted.
    QThread::msleep(20);

    Revisa_Bases();
    EXPECT_EQ(marca("2029.001"), copia2029);
    EXPECT_EQ(marca("2030.001"), copia2030);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2029.002"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2030.002"))));

    ASSERT_TRUE(platform::Database::open(folder.file(QStringLiteral("2030.mdb")))
                    ->execute(QStringLiteral("INSERT INTO T (V) VALUES ('dos')")));
    Revisa_Bases();
    // Files are judged one by one: the change in 2030 must not cause a new copy of 2029.
    EXPECT_EQ(marca("2029.001"), copia2029);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2029.002"))));
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.001"))), (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.002"))), QStringList{QStringLiteral("uno")});

    // A copy replaced from outside is not taken for the one made here: the file is checked again.
    estropea(folder.file(QStringLiteral("2029.001")));
    // The base of 2029 has not changed, but its copy is no longer the one on record. Skipping the
    // file for its own sake would leave the shop with a useless copy.
    Revisa_Bases();
    EXPECT_EQ(valores(folder.file(QStringLiteral("2029.001"))), QStringList{QStringLiteral("viejo")});
    EXPECT_TRUE(script.shown().empty());
}

// The upgrade never builds an emptied yearly file up as if it were new.
TEST(RevisaBases, ActualizacionNoRellenaUnaBaseVacia)
{
    TempDataFolder folder;
    testing_support::writeFile(folder.file(QStringLiteral("2030.mdb")), QByteArray());
    {
        // The block ends the upgrade object before the size is read, so anything written on
        // closing would be seen too.
        Basico::Actualizacion b(QStringLiteral("2030.mdb"));
        EXPECT_FALSE(b.abierta());
    }
    // Still empty. Tables created here would turn the emptied file into one that looks sound, and
    // no restore would be offered.
    EXPECT_EQ(QFileInfo(folder.file(QStringLiteral("2030.mdb"))).size(), 0);
}

// The background copy: what changed is copied and rotated, what did not is left, a damaged
// database never replaces its copy and is given back for the offer, and no message is shown.
TEST(CopiaEnFondo, CopiaLoQueCambioYDevuelveLasDeterioradas)
{
    TempDataFolder folder;
    creaBase(folder.file(QStringLiteral("2029.mdb")), {QStringLiteral("viejo")});
    creaBase(folder.file(QStringLiteral("2030.mdb")), {QStringLiteral("uno")});
    platform::MessageScript sinMensajes;
    // The function returns the names of the damaged databases, so an empty list means that nothing
    // needs an offer.
    EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.001"))), QStringList{QStringLiteral("uno")});
    const QByteArray copia2029 = readFile(folder.file(QStringLiteral("2029.001")));

    ASSERT_TRUE(platform::Database::open(folder.file(QStringLiteral("2030.mdb")))
                    ->execute(QStringLiteral("INSERT INTO T (V) VALUES ('dos')")));
    EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.001"))), (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.002"))), QStringList{QStringLiteral("uno")});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2029.002")))) << "unchanged, not copied again";
    EXPECT_EQ(readFile(folder.file(QStringLiteral("2029.001"))), copia2029);

    // The last case leaves a valid database without one of its yearly tables; it counts as damaged
    // just like garbage or an empty file.
    const struct {
        const char* caso;
        std::function<void(const QString&)> dana;
    } casos[] = {
        {"basura", [](const QString& r) { estropea(r); }},
        {"vacia", [](const QString& r) { testing_support::writeFile(r, QByteArray()); }},
        {"sin tablas", [](const QString& r) { platform::Database::open(r)->execute(QStringLiteral("DROP TABLE GralFact")); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray antes1 = readFile(folder.file(QStringLiteral("2030.001")));
        const QByteArray antes2 = readFile(folder.file(QStringLiteral("2030.002")));
        // Builds a sound file again, since the case before left it damaged, and then spoils it in
        // the new way.
        creaBase(folder.file(QStringLiteral("2030.mdb")), {QStringLiteral("uno"), QStringLiteral("dos")});
        c.dana(folder.file(QStringLiteral("2030.mdb")));
        // Damage is returned by name and not asked about, so the caller can make the offer later,
        // where messages may be shown.
        EXPECT_EQ(Copia_Bases_Cambiadas(), QStringList{QStringLiteral("2030.mdb")});
        EXPECT_EQ(readFile(folder.file(QStringLiteral("2030.001"))), antes1);
        EXPECT_EQ(readFile(folder.file(QStringLiteral("2030.002"))), antes2);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".nueva-")),
                  QStringList()) << "no copy left behind";
    }
    // The offer, on the main thread, as the whole check makes it.
    platform::MessageScript oferta;
    oferta.answer(platform::MsgResult::Yes);
    Ofrece_Restaurar(QStringLiteral("2030.mdb"));
    ASSERT_EQ(oferta.texts().size(), 1);
    EXPECT_EQ(oferta.texts()[0], preguntaRestaurar(QStringLiteral("2030.mdb"), folder.file(QStringLiteral("2030.001"))));
    // The data of "001", which came through the three damaged cases unchanged.
    EXPECT_EQ(valores(folder.file(QStringLiteral("2030.mdb"))), (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
}

// Before the login only "Ventas.mdb" opening with its base tables is checked: a sound one is
// neither checked whole nor copied; a damaged one is offered at once.
TEST(CopiaEnFondo, AntesDelAccesoSoloLoQueElAccesoNecesita)
{
    TempDataFolder folder;
    // Creates the databases of a new installation, since a bare test table would not have what the
    // login needs.
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    platform::MessageScript script;
    Revisa_Bases_Antes_Del_Acceso();
    // A sound file is not copied at this point; that work is left to the background copy further
    // down.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Ventas.001"))));
    // Makes the copy that the offer needs once the file is damaged.
    EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Ventas.001"))));
    estropea(folder.file(QStringLiteral("Ventas.mdb")));
    script.answer(platform::MsgResult::Yes);
    Revisa_Bases_Antes_Del_Acceso();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb.")));
    EXPECT_TRUE(Verifica_Base(QStringLiteral("Ventas.mdb")));
}

// A shop whose "Ventas.mdb" changed since its last copy: the check before the login reads the
// tables the start writes into (a small share of the file), and the check in the background reads
// the file once, as it copies it, then checks the copy whole.
TEST(CopiaEnFondo, AntesDelAccesoLeeSoloLoQueElArranqueEscribe)
{
    TempDataFolder folder;
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    const QString ventas = folder.file(QStringLiteral("Ventas.mdb"));
    {
        // The bulk of a large shop: articles and customers.
        auto db = platform::Database::open(ventas);
        ASSERT_TRUE(db);
        // One transaction for the 30,000 rows, which would be slow if each were committed alone.
        platform::Transaction t(*db);
        ASSERT_TRUE(db->execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO Arts (CBarras, Concepto, PVPMon1) SELECT printf('84%011d', i), "
            "printf('Artículo de prueba número %d con una descripción algo larga', i), 12.5 FROM n")));
        ASSERT_TRUE(db->execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO Clientes (Codigo, Nombre, Calle) SELECT i, printf('Cliente número %d', i), "
            "printf('Calle de prueba, %d', i) FROM n")));
        ASSERT_TRUE(t.commit());
    }
    platform::MessageScript sinMensajes;
    // Brings the copies up to date, so that the single update below is the one difference the
    // checks find.
    EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
    const qint64 paginas = platform::Database::open(ventas)->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    // Guards the limits below: with few pages, a twentieth of the file would be too small a number
    // to tell a partial reading from a full one.
    ASSERT_GT(paginas, 1000);
    // Changes one article in place, enough for the file to differ from its copy while its size
    // should stay the same.
    ASSERT_TRUE(platform::Database::open(ventas)->execute(QStringLiteral("UPDATE Arts SET PVPMon1 = 3 WHERE rowid = 5")));
    // Taking the counts also sets them back to zero, so what was read during the preparation is
    // left out. The result is not needed here.
    Toma_Lecturas_Revision();

    Revisa_Bases_Antes_Del_Acceso();
    // Page counts by database, with the name in small letters, whatever the case of the file name.
    // Three groups are kept: read before the login, while copying, and while checking the copy.
    const Lecturas_Revision antes = Toma_Lecturas_Revision();
    EXPECT_GT(antes.antes.value(QStringLiteral("ventas.mdb")), 0);
    // Less than five pages in a hundred: with 2000 pages, fewer than 100 may be read before the
    // login.
    EXPECT_LT(antes.antes.value(QStringLiteral("ventas.mdb")), paginas / 20);
    // The yearly file, unchanged since its copy, is not read.
    EXPECT_EQ(antes.antes.size(), 1) << antes.antes.keys().join(u' ').toStdString();

    EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
    const Lecturas_Revision fondo = Toma_Lecturas_Revision();
    EXPECT_TRUE(fondo.antes.isEmpty());
    // The file once, as it is copied (its schema read by the open besides); the copy checked whole
    // (the engine's quick check walks each table's pages, then its rows).
    EXPECT_GE(fondo.copiada.value(QStringLiteral("ventas.mdb")), paginas);
    // Eight pages of margin for the schema read on opening. A second pass over the file would go
    // far beyond it.
    EXPECT_LE(fondo.copiada.value(QStringLiteral("ventas.mdb")), paginas + 8);
    // The quick check need not touch each page, so nine tenths are accepted as a whole check.
    EXPECT_GE(fondo.comprobada.value(QStringLiteral("ventas.mdb")), paginas * 9 / 10);
    EXPECT_EQ(fondo.copiada.size(), 1) << fondo.copiada.keys().join(u' ').toStdString();

    // Unchanged since: neither check reads it again.
    Revisa_Bases_Antes_Del_Acceso();
    EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
    const Lecturas_Revision otra = Toma_Lecturas_Revision();
    EXPECT_TRUE(otra.antes.isEmpty() && otra.copiada.isEmpty() && otra.comprobada.isEmpty());
}

// Runs the copy or the start's check up to a chosen step and then stands still there, so that the
// parent can kill it at a known point.
TEST(CopiaEnFondo, DISABLED_HijoSeDetieneEnLaCopia)
{
    const QString paso = qEnvironmentVariable("VENDARO_HIJO_PASO");
    if (paso.isEmpty())
        GTEST_SKIP() << "solo en un proceso hijo";
    // Works on the parent's folder, because the parent looks at the files after the child's death.
    platform::setDataFolder(qEnvironmentVariable("VENDARO_HIJO_DATOS"));
    // The copying code calls this with the name of each step it reaches; steps other than the
    // wanted one pass without delay.
    Pausa_Copia_En_Pruebas([paso](const char* actual) {
        if (paso != QLatin1String(actual))
            return;
        // Reports first and then sleeps without end, so the files cannot change between the report
        // and the kill.
        testing_support::tellReady();
        for (;;)
            QThread::sleep(1);
    });
    // The same steps are reached by two ways, the check at the start and the background copy; the
    // variable chooses between them.
    if (qEnvironmentVariableIsSet("VENDARO_HIJO_INICIO"))
        Revisa_Bases();
    else
        Copia_Bases_Cambiadas();
}

// The program killed during the background copy or the start's check, at each of their steps:
// ".001" and ".002" stay whole, and the next copy goes on from them.
TEST(CopiaEnFondo, MuertoDuranteLaCopiaLasCopiasSiguenEnteras)
{
    const QStringList uno{QStringLiteral("uno")};
    const QStringList dos{QStringLiteral("uno"), QStringLiteral("dos")};
    const QStringList tres{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")};
    // The step, and the ".001" and ".002" it leaves.
    const struct {
        const char* paso;
        // In "rotada" both copies hold the same data: "001" goes into "002" without leaving its
        // own place, so at no step is "001" missing. The new state arrives there in the last step.
        QStringList copia1, copia2;
    } casos[] = {
        {"copiada", dos, uno},
        {"rotada", dos, dos},
        {"anotada", dos, dos},   // the record knows the new copy, not yet in place
        {"colocada", tres, dos}, // in place, nothing after it done
    };
    // The four steps for the background copy, and three for the start's check, which has no stop
    // named "copiada".
    for (const bool inicio : {false, true}) {
        for (const auto& caso : casos) {
            const char* paso = caso.paso;
            // The start's check copies in one go.
            if (inicio && std::string(paso) == "copiada")
                continue;
            SCOPED_TRACE(paso);
            SCOPED_TRACE(inicio ? "inicio" : "fondo");
            TempDataFolder folder;
            const QString base = folder.file(QStringLiteral("2030.mdb"));
            creaBase(base, {QStringLiteral("uno")});
            Copia_Bases_Cambiadas();
            ASSERT_TRUE(platform::Database::open(base)->execute(QStringLiteral("INSERT INTO T (V) VALUES ('dos')")));
            Copia_Bases_Cambiadas();
            // The base is now ahead with three values, while "001" holds two and "002" one. The
            // killed copy was about to bring "001" to three and "002" to two.
            ASSERT_TRUE(platform::Database::open(base)->execute(QStringLiteral("INSERT INTO T (V) VALUES ('tres')")));

            QProcess hijo;
            QHash<QString, QString> entorno{{QStringLiteral("VENDARO_HIJO_PASO"), QString::fromLatin1(paso)},
                                            {QStringLiteral("VENDARO_HIJO_DATOS"), folder.path()}};
            if (inicio)
                entorno.insert(QStringLiteral("VENDARO_HIJO_INICIO"), QStringLiteral("1"));
            testing_support::startChildTest(hijo, QStringLiteral("CopiaEnFondo.DISABLED_HijoSeDetieneEnLaCopia"), entorno);
            ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardOutput().toStdString();
            // A kill gives the child no chance to tidy up, much as a power cut would, so what is
            // on disk is what that step left.
            hijo.kill();
            hijo.waitForFinished();

            EXPECT_EQ(valores(folder.file(QStringLiteral("2030.001"))), caso.copia1);
            // Reading the values is not enough: a half-written copy might still give its first
            // rows, so the file is verified as well.
            EXPECT_TRUE(Verifica_Base(QStringLiteral("2030.001")));
            EXPECT_EQ(valores(folder.file(QStringLiteral("2030.002"))), caso.copia2);
            EXPECT_TRUE(Verifica_Base(QStringLiteral("2030.002")));

            platform::MessageScript sinMensajes;
            // The next copy must reach the same end from each step. After "anotada" the record
            // names a copy that is not there, so it cannot be trusted alone.
            EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
            EXPECT_EQ(valores(folder.file(QStringLiteral("2030.001"))), tres);
            // After "colocada" the new copy is already in place. Rotating once more would put
            // three values in "002" and lose the older state.
            EXPECT_EQ(valores(folder.file(QStringLiteral("2030.002"))), dos);
        }
    }
}
