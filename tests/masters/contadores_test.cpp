/*
 * Checks the numbering counters kept in the Contadores table of Ventas.mdb. Reading a counter adds
 * its row when missing, taking a number advances it, and the update functions set or raise it.
 * Which row answers depends on the name: most counters go by name and series, Recibos and Vales by
 * name alone, and Movs by the highest of its rows. Actualiza_Nuevos settles counters still at 0
 * from the codes already stored. The tests work through these calls and then compare the table's
 * rows.
 */
#include "masters/Contadores.h"
#include "ventas_fixture.h"

#include <QFile>
#include <QSet>

#include "platform/file_mark.h"

using namespace Contadores;

// Starts each test with an empty counter table. Rows are read without an ORDER BY, so the expected
// lists follow the order in which the rows were added. A Null series reads as "null" and an empty
// one as nothing after the last bar.
class ContadoresTest : public VentasTest {
protected:
    void SetUp() override { crea({kContadores}); }
    QStringList contadores() { return filas(QStringLiteral("SELECT Nombre_Form, Contador, Serie FROM Contadores")); }
};

// The first read finds no row, answers 0 and stores it; the second must find that row and not add
// another.
TEST_F(ContadoresTest, PrimeraLecturaAnadeLaFilaUnaVez)
{
    EXPECT_EQ(Devuelve_Ultimo("Fact", "B"), 0);
    EXPECT_EQ(Devuelve_Ultimo("Fact", "B"), 0);
    EXPECT_EQ(contadores(), QStringList{"Fact|0|B"});
}

// Several counters read together give what each read alone gives, missing rows added once.
TEST_F(ContadoresTest, VariosContadoresDeUnaVez)
{
    ejecuta({"INSERT INTO Contadores VALUES ('Fact', 5, 'A')", "INSERT INTO Contadores VALUES ('Fact', 6, 'B')",
             "INSERT INTO Contadores VALUES ('Recibos', 8, NULL)", "INSERT INTO Contadores VALUES ('Movs', 10, 'B')",
             "INSERT INTO Contadores VALUES ('Movs', 3, 'A')"});
    const std::vector<std::pair<QString, QString>> pedidos = {
        {"Fact", "A"}, {"Fact", "B"}, {"Recibos", ""}, {"Movs", "A"}, {"Alb", "A"}, {"Alb", "A"}, {"Vales", "A"}};
    // One answer per request, in the order asked. Movs for series A gives 10, not the 3 of its own
    // row, because the highest row counts. Alb is asked for twice but added once.
    EXPECT_EQ(Devuelve_Ultimos(pedidos), (std::vector<qint32>{5, 6, 8, 10, 0, 0, 0}));
    EXPECT_EQ(contadores(), (QStringList{"Fact|5|A", "Fact|6|B", "Recibos|8|null", "Movs|10|B", "Movs|3|A",
                                         "Alb|0|A", "Vales|0|null"}));
    EXPECT_EQ(Devuelve_Ultimos({}), std::vector<qint32>{});

    // Without the database file the caller still gets a 0 for every request, so the answers can be
    // matched to the requests by position.
    QFile::remove(m_carpeta.file("Ventas.mdb"));
    EXPECT_EQ(Devuelve_Ultimos(pedidos), std::vector<qint32>(pedidos.size(), 0));
}

TEST_F(ContadoresTest, RecibosYValesSeCuentanPorCodigo)
{
    EXPECT_EQ(Devuelve_Ultimo("Recibos", "B"), 0);
    EXPECT_EQ(contadores(), QStringList{"Recibos|0|null"});
    ejecuta({"UPDATE Contadores SET Contador = 8"});
    EXPECT_EQ(Devuelve_Ultimo("Recibos", "Z"), 8);

    // The series is stored when the update has to add the row, but it plays no part in finding it:
    // "" reads the 7 written under "B", and the later 9 lands in the same row.
    Actualiza_Contador(7, "Vales", "B");
    EXPECT_EQ(contadores(), (QStringList{"Recibos|8|null", "Vales|7|B"}));
    EXPECT_EQ(Devuelve_Ultimo("Vales", ""), 7);
    Actualiza_Contador(9, "Vales", "");
    EXPECT_EQ(Devuelve_Ultimo("Vales", "B"), 9);
}

// The value is written as given, lower or negative included. Callers that must not go back use
// Eleva_Contador instead.
TEST_F(ContadoresTest, ActualizaBajaIgualQueSube)
{
    Actualiza_Contador(9, "Fact", "A");
    Actualiza_Contador(5, "Fact", "A");
    Actualiza_Contador(-3, "Alb", "A");
    EXPECT_EQ(contadores(), (QStringList{"Fact|5|A", "Alb|-3|A"}));
}

TEST_F(ContadoresTest, SeriesConApostrofoSeEncuentran)
{
    Actualiza_Contador(4, "Fact", "O'Neill");
    EXPECT_EQ(Devuelve_Ultimo("Fact", "O'Neill"), 4);
    // "O" is a different series from "O'Neill", so it starts at 0: the name is not cut at the
    // quote.
    EXPECT_EQ(Devuelve_Ultimo("Fact", "O"), 0);
}

// Movements are numbered across series: the highest row is read and every row is written, so
// a number given in one series never comes again in another.
TEST_F(ContadoresTest, MovimientosNoSeRepitenEntreSeries)
{
    // The highest row, 10, is the starting point for both series, so the five numbers run from 11
    // to 15. Series C has no row of its own and takes 15 without getting one.
    ejecuta({"INSERT INTO Contadores VALUES ('Movs', 10, 'A')", "INSERT INTO Contadores VALUES ('Movs', 3, 'B')"});
    EXPECT_EQ(Devuelve_Ultimo("Movs", "B"), 10);
    QSet<int> dados;
    for (const char* serie : {"A", "B", "B", "A", "C"}) {
        const auto n = Toma_Siguiente("Movs", serie);
        ASSERT_TRUE(n);
        EXPECT_FALSE(dados.contains(*n)) << *n;
        dados.insert(*n);
    }
    EXPECT_EQ(dados, (QSet<int>{11, 12, 13, 14, 15}));
    Actualiza_Contador(20, "Movs", "B");
    EXPECT_EQ(Devuelve_Ultimo("Movs", "A"), 20);
    EXPECT_EQ(contadores(), (QStringList{"Movs|20|A", "Movs|20|B"}));
}

// Unlike Recibos and Vales, whose row is added with a Null series when first read, Movs keeps the
// series it was asked with.
TEST_F(ContadoresTest, MovimientosSinFilaLaAnadenConSuSerie)
{
    EXPECT_EQ(Devuelve_Ultimo("Movs", "A"), 0);
    EXPECT_EQ(contadores(), QStringList{"Movs|0|A"});
}

TEST_F(ContadoresTest, TomaSiguienteSaltaLosNumerosGuardados)
{
    Actualiza_Contador(4, "Fact", "A");
    const QSet<int> guardados{5, 6, 8};
    // The callback tells whether a number is already in use. From 4, the numbers 5 and 6 are
    // passed over and 7 is given; from 7, the 8 is passed over and 9 is given. The counter is left
    // at the number given, not at those skipped.
    EXPECT_EQ(Toma_Siguiente("Fact", "A", [&](qint32 n) { return guardados.contains(n); }), 7);
    EXPECT_EQ(Toma_Siguiente("Fact", "A", [&](qint32 n) { return guardados.contains(n); }), 9);
    EXPECT_EQ(Toma_Siguiente("Ticket", "A"), 1);
    EXPECT_EQ(contadores(), (QStringList{"Fact|9|A", "Ticket|1|A"}));
}

TEST_F(ContadoresTest, TomaSiguienteSinTablaNoDaNumero)
{
    ejecuta({"DROP TABLE Contadores"});
    // A failed take gives no value at all, while a failed read gives 0, the same as a new counter.
    // Code that needs a number to store must use the take and check it.
    EXPECT_FALSE(Toma_Siguiente("Fact", "A"));
    EXPECT_EQ(Devuelve_Ultimo("Fact", "A"), 0);
}

TEST_F(ContadoresTest, ElevaNuncaBaja)
{
    EXPECT_TRUE(Eleva_Contador(12, "Pres", "A"));
    // Returns true although nothing is raised: the counter already being higher counts as success.
    EXPECT_TRUE(Eleva_Contador(7, "Pres", "A"));
    EXPECT_EQ(Devuelve_Ultimo("Pres", "A"), 12);
    EXPECT_TRUE(Eleva_Contador(13, "Pres", "A"));
    EXPECT_EQ(Devuelve_Ultimo("Pres", "A"), 13);
}

TEST(Contadores, ValorTecleado)
{
    // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Text is read up to the
    // first character that is not part of a number, and none at all gives 0. A value beyond 32
    // bits gives no value, so it cannot be mistaken for 0.
    const struct {
        const char* texto;
        std::optional<qint32> valor;
    } casos[] = {
        {"12", 12},   {"12.5", 12},  {"13.5", 14}, {"abc", 0},          {"", 0},
        {"-4", -4},   {" 7x", 7},    {"2147483647", 2147483647}, {"2147483648", std::nullopt},
        {"8412345678901", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Valor_Tecleado(c.texto), c.valor) << c.texto;
}

TEST_F(ContadoresTest, ActualizaNuevosSoloConContadorACero)
{
    ejecuta({"CREATE TABLE Clientes (Codigo VARCHAR(50))", "CREATE TABLE Arts (CBarras VARCHAR(30))",
             "CREATE TABLE Proveedores (Codigo VARCHAR(50))",
             "INSERT INTO Clientes VALUES ('7')", "INSERT INTO Clientes VALUES ('12')",
             "INSERT INTO Clientes VALUES ('A3')", "INSERT INTO Clientes VALUES (NULL)",
             "INSERT INTO Arts VALUES ('123AB')", "INSERT INTO Arts VALUES ('8412345678901')",
             "INSERT INTO Proveedores VALUES ('5')", "INSERT INTO Contadores VALUES ('Proveedores', 2, '')"});
    // Codes count by their leading number, so "123AB" is 123 and "A3" is 0. A counter without a
    // row is treated as one at 0 and gets a row with an empty series.
    Actualiza_Nuevos();
    // Clientes: 12; Arts: 123, a 13-digit bar code is no counter's code; Proveedores: not 0.
    EXPECT_EQ(contadores(), (QStringList{"Proveedores|2|", "Clientes|12|", "Arts|123|"}));
    // Recorded: a later code changes nothing until the counter is back to 0.
    ejecuta({"INSERT INTO Arts VALUES ('900')"});
    Actualiza_Nuevos();
    EXPECT_EQ(contadores(), (QStringList{"Proveedores|2|", "Clientes|12|", "Arts|123|"}));
}

// Codes at the edge of a counter's range: the highest that fits is taken, beyond it passed over.
TEST_F(ContadoresTest, ActualizaNuevosHastaElLimiteDeUnContador)
{
    // The value decides, not the length: "0000000000042" has thirteen digits but is 42 and fits.
    // 2147483647 is the highest a counter holds, so 2147483648 is left out.
    const struct {
        QStringList codigos;
        const char* arts;
    } casos[] = {
        {{"2147483647", "2147483648"}, "Arts|2147483647|"},
        {{"8412345678901", "8412345678902"}, "Arts|0|"},   // only bar codes: nothing to settle
        {{"8412345678901", "0000000000042"}, "Arts|42|"},
        {{"41.4", "-3"}, "Arts|41|"},
    };
    ejecuta({"CREATE TABLE Arts (CBarras VARCHAR(30))"});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arts);
        // The counters are emptied as well, because one left above 0 by the previous case would
        // not be settled again.
        ejecuta({"DELETE FROM Arts", "DELETE FROM Contadores"});
        for (const QString& codigo : c.codigos)
            ejecuta({"INSERT INTO Arts VALUES ('" + codigo + "')"});
        Actualiza_Nuevos();
        EXPECT_TRUE(contadores().contains(QString::fromLatin1(c.arts))) << contadores().join(u' ').toStdString();
    }
}

// With bar codes no counter can hold, the counter stays 0 and a later start reads only the
// articles added since, writing nothing when none was; a table whose last row read is gone or
// changed (emptied and filled again, put back from a copy) is read whole.
TEST_F(ContadoresTest, ActualizaNuevosLeeCadaArticuloUnaVez)
{
    ejecuta({"CREATE TABLE Arts (CBarras VARCHAR(30))", "INSERT INTO Arts VALUES ('8412345678901')",
             "INSERT INTO Arts VALUES ('8412345678902')"});
    Actualiza_Nuevos();
    EXPECT_TRUE(contadores().contains("Arts|0|"));
    const QString ventas = m_carpeta.file("Ventas.mdb");

    // A code changed in place is not read again: the rows read once are not read at each start.
    ejecuta({"UPDATE Arts SET CBarras = '77' WHERE CBarras = '8412345678901'"});
    // The file's change counter moves with any write, so an equal value shows that the second
    // start wrote nothing, not even the same values again.
    const auto antes = platform::databaseChangeCounter(ventas);
    Actualiza_Nuevos();
    EXPECT_EQ(platform::databaseChangeCounter(ventas), antes) << "nothing written";
    EXPECT_TRUE(contadores().contains("Arts|0|"));

    ejecuta({"INSERT INTO Arts VALUES ('8412345678903')", "INSERT INTO Arts VALUES ('900')"});
    Actualiza_Nuevos();
    EXPECT_TRUE(contadores().contains("Arts|900|"));

    // The refilled table has the same codes in the same places, so it looks like the one read
    // before. The next step then changes row 1 and deletes row 2, the last one read. With that
    // mark gone the table is read from the start, and 55 is found in a row that had already been
    // read.
    ejecuta({"DELETE FROM Arts", "UPDATE Contadores SET Contador = 0", "INSERT INTO Arts VALUES ('8412345678901')",
             "INSERT INTO Arts VALUES ('8412345678902')"});
    Actualiza_Nuevos();
    ejecuta({"UPDATE Arts SET CBarras = '55' WHERE rowid = 1", "DELETE FROM Arts WHERE rowid = 2"});
    Actualiza_Nuevos();
    EXPECT_TRUE(contadores().contains("Arts|55|")) << contadores().join(u' ').toStdString();
}

// The other two tables do not exist here. They must not stop the run, and their counters are added
// at 0 like that of the empty table.
TEST_F(ContadoresTest, ActualizaNuevosSinCodigos)
{
    ejecuta({"CREATE TABLE Clientes (Codigo VARCHAR(50))"});
    Actualiza_Nuevos();
    EXPECT_EQ(contadores(), (QStringList{"Clientes|0|", "Arts|0|", "Proveedores|0|"}));
}

// Uses the plain fixture because it needs an older table, one without the Serie column. The steps
// may run again at a later start: adding the column reports false the second time, and the Movs
// and Vales rows are added once.
TEST_F(VentasTest, PasosDelEsquema)
{
    crea({"CREATE TABLE Contadores (Nombre_Form VARCHAR(50), Contador LONG)",
          "INSERT INTO Contadores VALUES ('Fact', 5)"});
    auto db = abre();
    ASSERT_TRUE(db);
    EXPECT_TRUE(Anade_Columna_Serie(*db));
    EXPECT_FALSE(Anade_Columna_Serie(*db));
    Asegura_Movs_Vales(*db);
    Asegura_Movs_Vales(*db);
    EXPECT_EQ(filas("SELECT Nombre_Form, Contador, Serie FROM Contadores"),
              (QStringList{"Fact|5|null", "Movs|0|null", "Vales|0|"}));
    // Vacia_Series turns the Null series of Fact into an empty one. The later Serie_Movimientos
    // call decides the series of Movs, B in the end.
    Serie_Movimientos(*db, "A");
    Vacia_Series(*db);
    Serie_Movimientos(*db, "B");
    EXPECT_EQ(filas("SELECT Nombre_Form, Serie FROM Contadores"), (QStringList{"Fact|", "Movs|B", "Vales|"}));
}
