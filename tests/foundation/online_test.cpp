/*
 * Checks the change files that the online module leaves in "online/enviar", and the notes of
 * customer changes kept for the synchroniser. A test fills small tables in a temporary
 * "Ventas.mdb", calls the Registra functions with a table name and a key, then reads back what
 * appeared in the outbox, as lines or byte for byte against stored samples. The clock stands
 * still, so file names can be foretold: the stamp of the second, a counter, and "_.onl". A change
 * whose row is not found waits in a queue that lives outside the fixture;
 * Procesa_Pendientes_Online reads it again, and TearDown empties it so that one test cannot
 * disturb the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/fixtures.h"
#include "common/golden.h"
#include "foundation/online.h"
#include "foundation/sincronizacion.h"
#include "foundation/valores_sql.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

using namespace mdOnline;
using testing_support::readFile;
using testing_support::testData;
using testing_support::writeFile;

namespace {

// The clock set in SetUp, 2024-03-05 14:07:09, written as year to second without separators. The
// two must change together, or no expected file name matches.
const QString kSello = QStringLiteral("20240305140709");

// A data folder with the outbox, the sender present in the program folder, and a fixed clock.
class Online : public ::testing::Test {
protected:
    // A failed ASSERT here makes the framework skip the test body, so the tests can use the
    // database without checking it again.
    void SetUp() override
    {
        // The fixed moment gives the stamp of the file names and also the date 20240305 in the
        // customer notes.
        platform::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("online/enviar")));
        // The tests write no particular content for the sender: it is the presence of the file
        // that switches the module on.
        writeFile(programas.file(QStringLiteral("online.exe")));
        ventas = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(ventas);
    }
    // Runs before the members are destroyed, so the data folder still exists while the queue is
    // emptied. A record left waiting would add to the next test's Pendientes_Online and hold back
    // its files.
    void TearDown() override
    {
        // The argument true ends the wait in one call; without it a row that is not found stays
        // queued for several readings.
        Procesa_Pendientes_Online(true);
        platform::Clock::reset();
    }

    // Without a name it gives the outbox folder itself, with a closing slash, which is how
    // ficheros and the folder dumps use it.
    QString enviar(const QString& nombre = QString()) const
    {
        return folder.file(QStringLiteral("online/enviar/") + nombre);
    }
    // Sorted by name, which within one second is the order of writing while the counter has two
    // digits. Names starting with "t_" come after those starting with the stamp.
    QStringList ficheros() const
    {
        return QDir(enviar()).entryList(QDir::Files, QDir::Name);
    }
    // The lines of a change file (CR LF separated, the last empty line dropped).
    QStringList lineas(const QString& nombre) const
    {
        QString t = platform::fromCp1252(readFile(enviar(nombre)));
        // Drops one line end and no more. A record closes with a blank line, so "2.25", CR LF, CR
        // LF becomes the two entries "2.25" and "", and the tests can see that the blank line is
        // there.
        if (t.endsWith(QStringLiteral("\r\n")))
            t.chop(2);
        return t.split(QStringLiteral("\r\n"));
    }
    // Two articles for the tests that need rows: A1 with CInt 1 and B2 with CInt 2.
    void creaArts()
    {
        ASSERT_TRUE(ventas->execute(QStringLiteral(
            "CREATE TABLE Arts (CInt LONG, CBarras VARCHAR(30), Concepto VARCHAR(50), Existencias FLOAT)")));
        ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Arts VALUES (1, 'A1', 'Tornillo', 10)")));
        // With the doubled quotes undone the stored text is x' OR 'a'='a. Pasted raw into a
        // condition it would match every row, which is what the tests of looked-up values rely on.
        ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Arts VALUES (2, 'B2', 'x'' OR ''a''=''a', 5)")));
    }

    // Members are destroyed in reverse order, so the database declared last is closed before the
    // folder that holds its file goes away.
    testing_support::TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    std::unique_ptr<platform::Database> ventas;
};

} // namespace

// One record of each kind, a row's values, a delete and an increment, compared as bytes, so that
// encoding, line ends and number forms all count.
TEST_F(Online, RecordsAreByteExact)
{
    ASSERT_TRUE(ventas->execute(QStringLiteral(
        "CREATE TABLE Clientes (Codigo LONG, Nombre VARCHAR(50), Notas MEMO, Saldo FLOAT, Alta DATE, Vacio VARCHAR(10))")));
    // The row gathers the awkward values: an apostrophe, accented letters, a line break inside a
    // memo, a decimal, a date with a time and a null.
    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Clientes VALUES (?, ?, ?, ?, ?, ?)"),
                                {7, QStringLiteral("O'Neill Pérez"), QStringLiteral("línea 1\r\nlínea 2"), 1234.5,
                                 platform::dateToDb(QDateTime(QDate(2024, 1, 31), QTime(10, 30))), QVariant()}));
    // The key holds the plain name with one apostrophe; doubling it is the work of Texto, so
    // callers must not escape values themselves.
    const auto clave = Clave_Online(QStringLiteral("Codigo"), 7).y(QStringLiteral("Nombre"), QStringLiteral("O'Neill Pérez"));
    EXPECT_EQ(clave.Texto(), QStringLiteral("Codigo=7 And Nombre='O''Neill Pérez'"));

    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Clientes"), clave);
    Registra_Borrado_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Clientes"), Clave_Online(QStringLiteral("Codigo"), 7));
    // No table Arts exists in this test, so the increment has to be written from its arguments
    // alone, without reading a row. The amount is given as text.
    Registra_Incremento_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"),
                               Clave_Online(QStringLiteral("cbarras"), QStringLiteral("8412345678905")),
                               QStringLiteral("Existencias"), QStringLiteral("-2.5"));

    // The three calls fall in the same second, so the counter alone tells their files apart and
    // keeps the order of the calls.
    EXPECT_EQ(ficheros(), QStringList({kSello + "00_.onl", kSello + "01_.onl", kSello + "02_.onl"}));
    EXPECT_EQ(readFile(enviar(kSello + "00_.onl")), readFile(testData(QStringLiteral("online_valores.onl"))));
    EXPECT_EQ(readFile(enviar(kSello + "01_.onl")), readFile(testData(QStringLiteral("online_borrado.onl"))));
    EXPECT_EQ(readFile(enviar(kSello + "02_.onl")), readFile(testData(QStringLiteral("online_incremento.onl"))));
}

// Two conditions are tested apart: the sender in the program folder, and the folder "online" in
// the data folder. Changes, deletes and the forced sending need the sender; increments do without
// it.
TEST_F(Online, GatesOfTheSenderAndTheOnlineFolder)
{
    creaArts();
    QFile::remove(programas.file(QStringLiteral("online.exe")));
    EXPECT_FALSE(Online_Activo());
    // The row CInt=1 exists, so an empty outbox can come only from the missing sender and not from
    // a row that was not found.
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 1));
    Registra_Borrado_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 1));
    Fuerza_Envio_Online();
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("online/FEnvia.ini"))));

    // Stock increments need only the folder "online".
    Registra_Incremento_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 1),
                               QStringLiteral("Existencias"), QStringLiteral("1"));
    EXPECT_EQ(ficheros().size(), 1);

    // Found whatever its letter case.
    writeFile(programas.file(QStringLiteral("ONLINE.EXE")));
    EXPECT_TRUE(Online_Activo());
    Fuerza_Envio_Online();
    // Compared as bytes because the spaces around the number and the line end are part of the
    // expected content.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("online/FEnvia.ini"))), QByteArray(" 1 \r\n"));

    // Without the folder "online" nothing is written, and the outbox is never created.
    QDir(folder.file(QStringLiteral("online"))).removeRecursively();
    Registra_Incremento_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 1),
                               QStringLiteral("Existencias"), QStringLiteral("1"));
    // The sender is present again at this point, so the missing folder is the one thing that stops
    // this delete.
    Registra_Borrado_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 1));
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("online"))).exists());
    // The records are dropped, not kept waiting for the folder to come back.
    EXPECT_EQ(Pendientes_Online(), 0);

    // The sender under its Linux name, without ".exe".
    QFile::remove(programas.file(QStringLiteral("ONLINE.EXE")));
    EXPECT_FALSE(Online_Activo());
    writeFile(programas.file(QStringLiteral("online")));
    EXPECT_TRUE(Online_Activo());
}

// The counter has to look at the files already in the outbox, since another till can write there
// in the same second. Overwriting its file would lose that till's change.
TEST_F(Online, NamesInOneSecondNeverClash)
{
    // Another till took 00 in this second: this one takes the next counter, and leaves it alone.
    writeFile(enviar(kSello + "00_.onl"), "otra caja");
    Registra_Borrado_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 1));
    Registra_Borrado_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 2));
    EXPECT_EQ(ficheros(), QStringList({kSello + "00_.onl", kSello + "01_.onl", kSello + "02_.onl"}));
    EXPECT_EQ(readFile(enviar(kSello + "00_.onl")), QByteArray("otra caja"));
    // A change file starts with the database, the table and the key, one line each, so index 2 is
    // the key. The block mark follows at index 3, then names and values by turns.
    EXPECT_EQ(lineas(kSello + "01_.onl").at(2), QStringLiteral("CInt=1"));
    EXPECT_EQ(lineas(kSello + "02_.onl").at(2), QStringLiteral("CInt=2"));

    // Past 99 the counter takes three digits.
    for (int n = 3; n < 100; ++n)
        writeFile(enviar(kSello + QString::number(n).rightJustified(2, u'0') + "_.onl"));
    // The loop has filled 03 to 99 beside the three files from before, so no two-digit name is
    // free in this second.
    Registra_Borrado_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 3));
    EXPECT_TRUE(QFile::exists(enviar(kSello + "100_.onl")));
}

// How a key is written: each column as the caller spells it, texts quoted with their quotes
// doubled, numbers in their SQL form, the joining word as set.
TEST(OnlineClave, WrittenForms)
{
    // The joining text given with a column holds for that column alone: after "Fecha = " the next
    // ones go back to a bare "=". By contrast enlace changes the word between conditions. The
    // value double(5.2f) is really 5.1999998 and must still read 5.2, while the text 007 stays
    // quoted and so keeps its zeros.
    const struct {
        Clave_Online clave;
        const char* texto;
    } casos[] = {
        {Clave_Online(), ""},
        {Clave_Online(QStringLiteral("CBarras"), QStringLiteral("x' OR '1'='1")), "CBarras='x'' OR ''1''=''1'"},
        {Clave_Online(QStringLiteral("Fecha"), QStringLiteral("20240305"), QStringLiteral(" = "))
             .y(QStringLiteral("Cant_ini"), 12.5)
             .y(QStringLiteral("Cant_Fin"), -1),
         "Fecha = '20240305' And Cant_ini=12.5 And Cant_Fin=-1"},
        {Clave_Online(QStringLiteral("Numero"), qlonglong(12), QStringLiteral("= ")), "Numero= 12"},
        {Clave_Online(QStringLiteral("Numero"), 3).y(QStringLiteral("Serie"), QStringLiteral("A")).enlace(QStringLiteral(" AND ")),
         "Numero=3 AND Serie='A'"},
        {Clave_Online(QStringLiteral("Tasa1"), double(5.2f)), "Tasa1=5.2"},
        {Clave_Online(QStringLiteral("Codigo"), QStringLiteral("007")), "Codigo='007'"},
        {Clave_Online().y_busca(QStringLiteral("cint"), QStringLiteral("Arts"), QStringLiteral("CInt"),
                                Clave_Online(QStringLiteral("CBarras"), QStringLiteral("X'1"))),
         "cint = *Arts.CInt(CBarras='X''1')"},
    };
    // No database is opened here: the text of a key depends on the key alone.
    for (const auto& c : casos)
        EXPECT_EQ(c.clave.Texto(), QString::fromUtf8(c.texto));
}

// Values reach the reading bound, names only from the database's own lists: nothing a key holds
// widens or changes what runs.
TEST_F(Online, KeysCannotChangeWhatRuns)
{
    creaArts();
    ASSERT_TRUE(ventas->execute(QStringLiteral("CREATE TABLE Lineas (Ref VARCHAR(50), Uds LONG)")));
    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Lineas VALUES ('z1', 1)")));
    // This reference equals the Concepto of article B2, quotes included, so a lookup through B2
    // must find this line and leave z1 alone.
    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Lineas VALUES ('x'' OR ''a''=''a', 2)")));

    // Cases that must end without a file. The quoted bar code is a proper key that matches no
    // article; the others carry a table or column name that the database does not have, in the key
    // itself or inside its lookup.
    const struct {
        const char* tabla;
        Clave_Online clave;
    } nada[] = {
        // A typed value with quotes finds only itself.
        {"Arts", Clave_Online(QStringLiteral("CBarras"), QStringLiteral("x' OR '1'='1"))},
        // Names that are no table or column of the database.
        {"Arts WHERE 1=1 --", Clave_Online(QStringLiteral("CInt"), 1)},
        {"Arts", Clave_Online(QStringLiteral("CInt = CInt OR CInt"), 1)},
        {"NoHay", Clave_Online()},
        {"Lineas", Clave_Online().y_busca(QStringLiteral("Ref"), QStringLiteral("Arts; DROP TABLE Arts"),
                                          QStringLiteral("Concepto"), Clave_Online(QStringLiteral("CBarras"), QStringLiteral("B2")))},
        {"Lineas", Clave_Online().y_busca(QStringLiteral("Ref"), QStringLiteral("Arts"), QStringLiteral("Concepto, CBarras"),
                                          Clave_Online(QStringLiteral("CBarras"), QStringLiteral("B2")))},
    };
    for (const auto& c : nada)
        Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QString::fromUtf8(c.tabla), c.clave);
    // The first case is merely a row not found, so it would still be waiting. Ending the wait
    // makes the empty outbox a final result, and keeps that record from holding back the next one.
    Procesa_Pendientes_Online(true);
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_TRUE(ventas->tableExists(QStringLiteral("Arts")));

    // A looked-up value with quotes is one value: it finds the line of exactly that reference.
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Lineas"),
                           Clave_Online().y_busca(QStringLiteral("Ref"), QStringLiteral("Arts"), QStringLiteral("Concepto"),
                                                  Clave_Online(QStringLiteral("CBarras"), QStringLiteral("B2"))));
    ASSERT_EQ(ficheros().size(), 1);
    // Skips the database and table lines. Uds 2 proves that the second line was chosen; a
    // condition widened by the quotes would have brought z1 as well and made two files.
    EXPECT_EQ(lineas(ficheros().first()).mid(2),
              QStringList({"Ref = *Arts.Concepto(CBarras='B2')", "[Values]", "Ref", "x' OR 'a'='a", "Uds", "2", ""}));
}

// The lookup is resolved here just to choose the rows to send. The file carries the condition
// unresolved, as "*Arts.CInt(...)", although the local CInt is known by then.
TEST_F(Online, LookupSelectsLocalRowsAndTravelsUnresolved)
{
    creaArts();
    ASSERT_TRUE(ventas->execute(QStringLiteral("CREATE TABLE Precios (cint LONG, Nivel LONG, Precio FLOAT)")));
    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Precios VALUES (1, 1, 2.25)")));
    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Precios VALUES (2, 1, 3)")));
    // Builds the same lookup for different bar codes: A1 leads to cint 1, B2 to cint 2, and Z9 to
    // no article.
    const auto busca = [](const char* cbarras) {
        return Clave_Online().y_busca(QStringLiteral("cint"), QStringLiteral("Arts"), QStringLiteral("CInt"),
                                      Clave_Online(QStringLiteral("CBarras"), QString::fromUtf8(cbarras)));
    };
    const QString condicion = QStringLiteral("cint = *Arts.CInt(CBarras='A1')");

    // The last argument goes into the block mark, which becomes "[+Values]" in place of
    // "[Values]".
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Precios"), busca("A1"), QStringLiteral("+"));
    ASSERT_EQ(ficheros().size(), 1);
    EXPECT_EQ(lineas(ficheros().first()),
              QStringList({"Ventas.mdb", "Precios", condicion, "[+Values]", "cint", "1", "Nivel", "1", "Precio", "2.25", ""}));
    EXPECT_EQ(testing_support::folderDump(enviar()), readFile(testData(QStringLiteral("online_busqueda.golden"))));

    // Clears the outbox so that the checks for an empty folder below speak of the later calls
    // alone.
    QFile::remove(enviar(ficheros().first()));

    // A lookup that finds nothing reads again, then writes nothing; one with another column
    // beside it needs both.
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Precios"), busca("Z9"));
    EXPECT_EQ(Pendientes_Online(), 1);
    Procesa_Pendientes_Online(true);
    // B2 resolves to cint 2, but its one price has Nivel 1, so the two conditions together match
    // nothing.
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Precios"), busca("B2").y(QStringLiteral("Nivel"), 2));
    Procesa_Pendientes_Online(true);
    EXPECT_TRUE(ficheros().isEmpty());
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Precios"), busca("B2").y(QStringLiteral("Nivel"), 1));
    ASSERT_EQ(ficheros().size(), 1);
    EXPECT_EQ(lineas(ficheros().first()).mid(2, 4),
              QStringList({"cint = *Arts.CInt(CBarras='B2') And Nivel=1", "[Values]", "cint", "2"}));
}

// A key without columns selects the whole table and gives one file per row, two here, not one file
// with two blocks.
TEST_F(Online, EmptyWhereClauseWritesEveryRow)
{
    creaArts();
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), {});
    ASSERT_EQ(ficheros().size(), 2);
    // The empty key still takes its line, so the block mark stays at the same place as in other
    // records.
    EXPECT_EQ(lineas(ficheros().at(0)).mid(2, 4), QStringList({"", "[Values]", "CInt", "1"}));
    EXPECT_EQ(lineas(ficheros().at(1)).mid(4, 2), QStringList({"CInt", "2"}));
    // Values records carry the stock.
    EXPECT_TRUE(lineas(ficheros().at(0)).contains(QStringLiteral("Existencias")));
}

TEST_F(Online, RowNotFoundIsReadAgainWithoutBlockingAndKeepsTheOrder)
{
    creaArts();
    // The first reading takes place inside this call. The article does not exist yet, so the
    // record goes to the queue.
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 3));
    // A delete reads no row and could be written at once. Overtaking the waiting change would let
    // the receiver apply the two in the wrong order.
    Registra_Borrado_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 9));
    // Nothing yet: the values record waits for its row, the delete waits behind it.
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(Pendientes_Online(), 2);

    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Arts VALUES (3, 'C3', 'Tuerca', 1)")));
    // The row is there now, so a plain pass without true is enough to release both records.
    Procesa_Pendientes_Online();
    EXPECT_EQ(Pendientes_Online(), 0);
    ASSERT_EQ(ficheros().size(), 2);
    EXPECT_EQ(lineas(kSello + "00_.onl").mid(2, 2), QStringList({"CInt=3", "[Values]"}));
    EXPECT_EQ(lineas(kSello + "01_.onl").mid(2, 2), QStringList({"CInt=9", "[Delete]"}));

    // A row that no reading finds: four more readings, then nothing is written.
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 8));
    // The call above made reading 1, so the loop makes readings 2 to 5. The record still counts as
    // waiting before each of them and is dropped after the fifth.
    for (int lectura = 2; lectura <= 5; ++lectura) {
        EXPECT_EQ(Pendientes_Online(), 1) << lectura;
        Procesa_Pendientes_Online();
    }
    EXPECT_EQ(Pendientes_Online(), 0);
    EXPECT_EQ(ficheros().size(), 2);

    // A key of a column the table lacks, or a missing database, ends at once.
    Registra_Cambio_Online(QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("NoHay"), 1));
    // Waiting is for rows that may still arrive; a missing column or database file is not queued
    // at all.
    Registra_Cambio_Online(QStringLiteral("NoExiste.mdb"), QStringLiteral("Arts"), Clave_Online(QStringLiteral("CInt"), 1));
    EXPECT_EQ(Pendientes_Online(), 0);
}

// A transfer to another shop writes the ordinary files and, beside them, copies under "t_" and the
// shop's code in four digits. The shop is found by matching Cliente with Tiendas.Nombre: Centro
// has Codigo 3, hence "t_0003_".
TEST_F(Online, OutgoingTransferWritesDestinationAndArticleCopies)
{
    creaArts();
    ASSERT_TRUE(ventas->execute(QStringLiteral("CREATE TABLE Tiendas (Codigo INT, Nombre VARCHAR(30), TiendaAct INT)")));
    // The row with TiendaAct 1 is this shop, whose name replaces the destination's in the header
    // that is sent.
    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Tiendas VALUES (1, 'Principal', 1)")));
    ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO Tiendas VALUES (3, 'Centro', 0)")));
    auto ano = platform::Database::create(folder.file(QStringLiteral("2024.mdb")));
    ASSERT_TRUE(ano);
    ASSERT_TRUE(ano->execute(QStringLiteral("CREATE TABLE GralTraspasoSal (ID LONG, Cliente VARCHAR(50))")));
    ASSERT_TRUE(ano->execute(QStringLiteral("CREATE TABLE DetTraspasoSal (ID LONG, CBarras VARCHAR(30), Cantidad FLOAT)")));
    ASSERT_TRUE(ano->execute(QStringLiteral("INSERT INTO GralTraspasoSal VALUES (5, 'Centro')")));
    ASSERT_TRUE(ano->execute(QStringLiteral("INSERT INTO GralTraspasoSal VALUES (6, 'Nadie')")));
    ASSERT_TRUE(ano->execute(QStringLiteral("INSERT INTO DetTraspasoSal VALUES (5, 'A1', 2)")));
    ASSERT_TRUE(ano->execute(QStringLiteral("INSERT INTO DetTraspasoSal VALUES (6, 'A1', 1)")));

    Registra_Cambio_Online(QStringLiteral("2024.mdb"), QStringLiteral("GralTraspasoSal"), Clave_Online(QStringLiteral("ID"), 5));
    // The delete appears among the ordinary files as 01 but gets no copy for the destination.
    Registra_Borrado_Online(QStringLiteral("2024.mdb"), QStringLiteral("DetTraspasoSal"), Clave_Online(QStringLiteral("ID"), 5));
    Registra_Cambio_Online(QStringLiteral("2024.mdb"), QStringLiteral("DetTraspasoSal"), Clave_Online(QStringLiteral("ID"), 5), QStringLiteral("+"));

    // The copies count from 00 on their own, apart from the ordinary files of the same second. In
    // order they are the header, the article and the line, so the article comes before the line
    // that names it.
    const QString t = QStringLiteral("t_0003_") + kSello;
    // The article copy takes the first free name of its family.
    EXPECT_EQ(ficheros(), QStringList({kSello + "00_.onl", kSello + "01_.onl", kSello + "02_.onl",
                                       t + "00_.onl", t + "01_.onl", t + "02_.onl"}));
    // The header: here and in the copy, Cliente is this shop's name; the copy's table has no "Sal".
    EXPECT_EQ(lineas(kSello + "00_.onl"), QStringList({"2024.mdb", "GralTraspasoSal", "ID=5", "[Values]", "ID", "5", "Cliente", "Principal", ""}));
    EXPECT_EQ(lineas(t + "00_.onl"), QStringList({"2024.mdb", "GralTraspaso", "ID=5", "[Values]", "ID", "5", "Cliente", "Principal", ""}));
    EXPECT_EQ(lineas(t + "02_.onl").mid(0, 4), QStringList({"2024.mdb", "DetTraspaso", "ID=5", "[+Values]"}));
    // The article copy of the line, without stock.
    EXPECT_EQ(lineas(t + "01_.onl"), QStringList({"Ventas.mdb", "Arts", "CBarras='A1'", "[Values]",
                                                  "CInt", "1", "CBarras", "A1", "Concepto", "Tornillo", ""}));

    // A transfer to a name that is no shop writes only ordinary files.
    const int antes = ficheros().size();
    Registra_Cambio_Online(QStringLiteral("2024.mdb"), QStringLiteral("GralTraspasoSal"), Clave_Online(QStringLiteral("ID"), 6));
    Registra_Cambio_Online(QStringLiteral("2024.mdb"), QStringLiteral("DetTraspasoSal"), Clave_Online(QStringLiteral("ID"), 6), QStringLiteral("+"));
    EXPECT_EQ(ficheros().size(), antes + 2);
    // Index 7 is the value of Cliente, after four heading lines, ID with its value, and the column
    // name. As no shop is called Nadie, the name stays as stored.
    EXPECT_EQ(lineas(kSello + "03_.onl").at(7), QStringLiteral("Nadie"));

    // An article copy of an unknown bar code still writes its file, with an empty block.
    Registra_Articulo_Traspaso_Online(QStringLiteral("ZZ"), QStringLiteral("0003"));
    // Unlike a change whose row is missing, this does not wait: the file is there right after the
    // call.
    EXPECT_EQ(lineas(t + "03_.onl"), QStringList({"Ventas.mdb", "Arts", "CBarras='ZZ'", "[Values]", ""}));

    // Every file of the transfer, byte for byte.
    EXPECT_EQ(testing_support::folderDump(enviar()), readFile(testData(QStringLiteral("online_traspaso.golden"))));
}

TEST_F(Online, NumbersAndTypes)
{
    // The sum 0.1 + 0.2 is stored as 0.30000000000000004 and must come out as 0.3. Small values
    // are written out in full, as 0.00001, very large ones with a capital E, and minus zero loses
    // its sign.
    const struct {
        QVariant valor;
        const char* texto;
    } casos[] = {
        {QVariant(qlonglong(-12)), "-12"},
        {QVariant(0.5), "0.5"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(1e-5), "0.00001"},
        {QVariant(123456789.25), "123456789.25"},
        {QVariant(1.5e20), "1.5E+20"},
        {QVariant(-0.0), "0"},
    };
    ASSERT_TRUE(ventas->execute(QStringLiteral("CREATE TABLE N (V FLOAT)")));
    for (const auto& c : casos) {
        // Leaves a single row in the table, so the record read below is the value of this case.
        ASSERT_TRUE(ventas->execute(QStringLiteral("DELETE FROM N")));
        ASSERT_TRUE(ventas->execute(QStringLiteral("INSERT INTO N VALUES (?)"), {c.valor}));
        auto rs = ventas->openRecordset(QStringLiteral("SELECT * FROM N"));
        EXPECT_EQ(Serializa_Registro_Online(*rs, QString(), 1), QStringLiteral("V\r\n") + QString::fromUtf8(c.texto) + "\r\n")
            << c.texto;
    }
    EXPECT_EQ(Tipo_Campo_Online(QStringLiteral("abc")), QStringLiteral("Cadena"));
    // The value is a text in both of these calls; its form as date and time is what makes it a
    // date.
    EXPECT_EQ(Tipo_Campo_Online(QStringLiteral("2024-01-31 00:00:00")), QStringLiteral("Fecha"));
    EXPECT_EQ(Tipo_Campo_Online(QVariant(3)), QStringLiteral("Numerico"));
}

TEST_F(Online, CustomerChangeLog)
{
    const QString log = folder.file(QStringLiteral("sincroniza/sincroniza.ini"));
    // Without the synchroniser installed the call still returns true, so true means no failure,
    // not that a note was written.
    EXPECT_TRUE(Basico::Anota_Sincronizacion(QStringLiteral("DELETE FROM Clientes WHERE Codigo=1")));
    EXPECT_FALSE(QFile::exists(log));

    // The synchroniser is a program; its log goes to the data folder, whose "sincroniza" is made.
    ASSERT_TRUE(QDir(programas.path()).mkpath(QStringLiteral("sincroniza")));
    writeFile(programas.file(QStringLiteral("sincroniza/ConfSinc.exe")));
    EXPECT_TRUE(Basico::Anota_Sincronizacion(QStringLiteral("DELETE FROM Clientes WHERE Codigo=1")));
    EXPECT_TRUE(Basico::Anota_Sincronizacion(QStringLiteral("UPDATE Clientes SET Nombre='Peña' WHERE Codigo=2")));
    // A note is three lines: the database in small letters, the date and the statement. The second
    // note is added after the first, and the file is in the Windows code page, so the letter ñ is
    // one byte.
    EXPECT_EQ(readFile(log), platform::toCp1252(QStringLiteral(
                                 "ventas.mdb\r\n20240305\r\nDELETE FROM Clientes WHERE Codigo=1\r\n"
                                 "ventas.mdb\r\n20240305\r\nUPDATE Clientes SET Nombre='Peña' WHERE Codigo=2\r\n")));
}

// A customer's text with line breaks of any kind cannot forge further lines of the note: each
// note stays three lines, its breaks written as the two characters "\n".
TEST_F(Online, CustomerChangeLogKeepsEachNoteOnOneLine)
{
    const QString log = folder.file(QStringLiteral("sincroniza/sincroniza.ini"));
    ASSERT_TRUE(QDir(programas.path()).mkpath(QStringLiteral("sincroniza")));
    // The program is also recognised by its name without ".exe".
    writeFile(programas.file(QStringLiteral("sincroniza/ConfSinc")));
    // CR LF counts as one break, and so does a lone CR or a lone LF. The pair LF CR is two breaks,
    // since it is not the Windows line end, and gives the two marks in a row.
    const struct {
        const char* texto;
        const char* nota;
    } casos[] = {
        {"Obs='a\r\nventas.mdb\r\n20240305\r\nDELETE FROM Clientes'", "Obs='a\\nventas.mdb\\n20240305\\nDELETE FROM Clientes'"},
        {"Obs='a\nb'", "Obs='a\\nb'"},
        {"Obs='a\rb'", "Obs='a\\nb'"},
        {"Obs='a\n\rb'", "Obs='a\\n\\nb'"},
        {"Obs='a\r\n\r\n'", "Obs='a\\n\\n'"},
        {"Obs='sin saltos'", "Obs='sin saltos'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Notes are added at the end of the file, so without this the comparison would include
        // those of earlier cases.
        QFile::remove(log);
        EXPECT_TRUE(Basico::Anota_Sincronizacion(QString::fromUtf8(c.texto)));
        EXPECT_EQ(readFile(log), QByteArray("ventas.mdb\r\n20240305\r\n") + c.nota + "\r\n");
    }
}
