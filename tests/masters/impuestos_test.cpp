/*
 * Checks the shop's list of tax rates and the two tax names, kept in Tasas_Imp and Nombres_Imp.
 * The lookups are tried with rows, with empty tables and with no table or file, since each has its
 * fallback. The Actualiza functions are run on databases without the newer tables and columns, and
 * again on their own result, which must stay as it was. The last tests cover the editor:
 * Lista_Tasas keeps the list in memory, and Lee_Editor and Graba_Editor carry it from and to the
 * database.
 */
#include "foundation/globales.h"
#include "masters/Impuestos.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "ventas_fixture.h"

using namespace Impuestos;

// Starts with both tables empty. Tests that need them missing use VentasTest instead, or drop them
// first.
class ImpuestosTest : public VentasTest {
protected:
    void SetUp() override { crea({kTasas, kNombres}); }
    void TearDown() override
    {
        // The upgrade tests set these globals by hand; left in place they would decide the first
        // rate of the next test's new list.
        Basico::Nombres_Impuestos = {};
        Basico::Tasas_Impuestos = {};
        Basico::Retencion_Impuestos = 0;
        platform::Clock::reset();
    }
    // Each text is one row's values: the rate, its surcharge, the default sales mark and the
    // default purchase mark. It goes into the statement as written, so NULL can be given, and the
    // rows are stored in the order listed.
    void tasas(const QStringList& filas)
    {
        QStringList sentencias;
        for (const QString& f : filas)
            sentencias << QStringLiteral("INSERT INTO Tasas_Imp VALUES (%1)").arg(f);
        ejecuta(sentencias);
    }
};

TEST(Impuestos, RecargoSegunIva)
{
    // The rate must match exactly: 21.0001 gets no surcharge, and neither does a rate outside the
    // table, such as 5 or 12.
    const struct {
        double iva;
        double recargo;
    } casos[] = {{21, 5.2}, {10, 1.4}, {4, 0.5}, {18, 4}, {16, 4}, {7, 1}, {8, 1},
                 {5, 0},     {0, 0},     {12, 0},   {21.0001, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(Devuelve_Recargo_Segun_Iva(c.iva), c.recargo) << c.iva;
}

TEST_F(ImpuestosTest, TablaVacia)
{
    // The two fallbacks differ: with no rows the default rate is 21, but a position without a rate
    // gives 16.
    EXPECT_EQ(Devuelve_Tasa_Defecto(), 21);
    EXPECT_EQ(Devuelve_Tasa(1), 16);
    EXPECT_EQ(Devuelve_Posicion_Tasa(21), 1);
    EXPECT_EQ(Numero_Impuestos(), 0);
    EXPECT_EQ(Devuelve_Nombre_Impuesto1(), "I.V.A.");
}

TEST_F(ImpuestosTest, PosicionesYDefecto)
{
    // Stored out of order on purpose: positions run from the highest rate down, 21, 10, 4, and the
    // NULL row is not counted. The default is 10, by the third value; the mark on 21 is the
    // purchase one.
    tasas({"4, 0.5, 0, 0", "21, 5.2, 0, 1", "10, 1.4, 1, 0", "NULL, 0, 0, 0"});
    EXPECT_EQ(Devuelve_Tasa_Defecto(), 10);
    EXPECT_EQ(Numero_Impuestos(), 3);
    // Positions below 1 give the first rate, 21; those past the third give 16.
    const struct {
        int indice;
        double tasa;
    } posiciones[] = {{-1, 21}, {0, 21}, {1, 21}, {2, 10}, {3, 4}, {4, 16}, {9, 16}};
    for (const auto& p : posiciones)
        EXPECT_EQ(Devuelve_Tasa(p.indice), p.tasa) << p.indice;
    EXPECT_EQ(Devuelve_Posicion_Tasa(4), 3);
    EXPECT_EQ(Devuelve_Posicion_Tasa(21), 1);
    // Not in the list: the default sales rate's position.
    EXPECT_EQ(Devuelve_Posicion_Tasa(7), 2);
}

TEST_F(ImpuestosTest, DosDefectosGanaElPrimero)
{
    // The higher rate is stored second, so 18 shows that the first row stored wins and not the
    // highest rate.
    tasas({"18, 4, 1, 1", "21, 5.2, 1, 1"});
    EXPECT_EQ(Devuelve_Tasa_Defecto(), 18);
}

TEST_F(ImpuestosTest, PosicionSinBaseAvisaYDaUno)
{
    // A missing table gives position 1 like an empty one; it is the missing file that also shows a
    // message.
    ejecuta({"DROP TABLE Tasas_Imp"});
    EXPECT_EQ(Devuelve_Posicion_Tasa(21), 1);
    QFile::remove(m_carpeta.file("Ventas.mdb"));
    // Has to exist before the call, as it answers the message the call shows.
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    EXPECT_EQ(Devuelve_Posicion_Tasa(21), 1);
    EXPECT_EQ(guion.texts(), QStringList{"No se ha podido abrir la base de datos \"Ventas.mdb\"."});
}

TEST_F(ImpuestosTest, NombreImpuesto1)
{
    // The second value says which tax the row names. A name of spaces or NULL counts as none, and
    // the name of tax 2 is not taken for tax 1.
    const struct {
        const char* fila;
        const char* nombre;
    } casos[] = {{"'IGIC', 1", "IGIC"}, {"'   ', 1", "I.V.A."}, {"NULL, 1", "I.V.A."}, {"'R. Eq.', 2", "I.V.A."}};
    for (const auto& c : casos) {
        // Leaves one row per case, so that a name from the case before cannot answer.
        ejecuta({"DELETE FROM Nombres_Imp", QStringLiteral("INSERT INTO Nombres_Imp VALUES (%1)").arg(c.fila)});
        EXPECT_EQ(Devuelve_Nombre_Impuesto1(), c.nombre) << c.fila;
    }
}

TEST_F(VentasTest, ActualizaVariosIvasCreaLasTablas)
{
    // A database with articles but neither tax table. The upgrade creates both and also adds the
    // two tax columns to Arts.
    crea({"CREATE TABLE Arts (CBarras VARCHAR(30))"});
    Basico::Nombres_Impuestos[1] = "IVA";
    Basico::Tasas_Impuestos[1] = 21;
    Impuestos::Actualiza_Varios_Ivas();
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), (QStringList{"IVA|1", "R. Eq.|2"}));
    // The loaded rate the default, then the other rates a new list holds.
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), (QStringList{"21|0|1|1", "10|0|0|0", "4|0|0|0", "0|0|0|0"}));
    auto db = abre();
    EXPECT_TRUE(db->columnExists("Arts", "ImpVenta"));
    EXPECT_TRUE(db->columnExists("Arts", "ImpCompra"));

    // Run again: the rows stay as they are.
    ejecuta({"DELETE FROM Tasas_Imp WHERE Tasa1 <> 21"});
    // The list now holds 21 alone. A table that exists is not filled up again, so rates the user
    // removed stay removed.
    Impuestos::Actualiza_Varios_Ivas();
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), QStringList{"21|0|1|1"});
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp").size(), 2);
    // VentasTest does not know of these globals, so the test clears them itself.
    Basico::Nombres_Impuestos = {};
    Basico::Tasas_Impuestos = {};
}

TEST_F(ImpuestosTest, SoloFaltaTasasImp)
{
    // Each table is handled on its own: Nombres_Imp exists and keeps its single 'IVA' row,
    // although "IGIC" is loaded. The new list starts with the loaded 10 and does not repeat it
    // among the others.
    ejecuta({"INSERT INTO Nombres_Imp VALUES ('IVA', 1)", "DROP TABLE Tasas_Imp"});
    Basico::Tasas_Impuestos[1] = 10;
    Basico::Nombres_Impuestos[1] = "IGIC";
    Actualiza_Varios_Ivas();
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), (QStringList{"10|0|1|1", "21|0|0|0", "4|0|0|0", "0|0|0|0"}));
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), QStringList{"IVA|1"});
}

// Nothing loaded yet: the default series' taxes are loaded first (here from "asat.ini");
// without them the tables get an empty name and a rate of 0.
TEST_F(VentasTest, ActualizaVariosIvasSinImpuestosCargados)
{
    // The default series has no row and there is no "asat.ini" yet, so the loaded rate is 0. It
    // heads the list with both marks, and the usual 0 at the end is left out.
    crea({kSeries, kImpuestos, "INSERT INTO Series VALUES ('', 1, 1)"});
    Impuestos::Actualiza_Varios_Ivas();
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), (QStringList{"0|0|1|1", "21|0|0|0", "10|0|0|0", "4|0|0|0"}));
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), (QStringList{"|1", "R. Eq.|2"}));

    // With the tables dropped and the globals cleared, the next call has to load the taxes and
    // build the lists from the start.
    ejecuta({"DROP TABLE Tasas_Imp", "DROP TABLE Nombres_Imp"});
    escribe("asat.ini", "IVA\r\n21\r\nR. Eq.\r\n5.2\r\n0\r\n");
    Basico::Nombres_Impuestos = {};
    Basico::Tasas_Impuestos = {};
    Impuestos::Actualiza_Varios_Ivas();
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), (QStringList{"21|0|1|1", "10|0|0|0", "4|0|0|0", "0|0|0|0"}));
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), (QStringList{"IVA|1", "R. Eq.|2"}));
    Basico::Nombres_Impuestos = {};
    Basico::Tasas_Impuestos = {};
}

TEST_F(VentasTest, ActualizaDocumentosVariosIvas)
{
    // The fixed date makes 2024 the current year. Files from 1900 up to that year are upgraded, so
    // 1899 and 2025 lie just outside on either side.
    platform::Clock::set(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    const QStringList lineas = {"DetPres", "DetAlb", "DetFact", "DetPed", "DetACompra", "DetCompras", "DetTicket", "DetReps"};
    for (const char* ano : {"1899.mdb", "1900.mdb", "2024.mdb", "2025.mdb"}) {
        QStringList sentencias;
        for (const QString& t : lineas)
            sentencias << QStringLiteral("CREATE TABLE %1 (Numero LONG)").arg(t);
        crea(sentencias, ano);
    }
    // A year with one of the tables: the missing ones must be passed over.
    crea({"CREATE TABLE DetFact (Numero LONG)"}, "2023.mdb");
    Impuestos::Actualiza_Documentos_Varios_Ivas();
    // The second run meets columns that already exist.
    Impuestos::Actualiza_Documentos_Varios_Ivas();
    for (const char* ano : {"1899.mdb", "1900.mdb", "2023.mdb", "2024.mdb", "2025.mdb"}) {
        auto db = abre(ano);
        // DetReps is in every full file but never gets the column, even in a year within the
        // range.
        const bool dentro = QString(ano) != "1899.mdb" && QString(ano) != "2025.mdb";
        for (const QString& t : lineas) {
            if (db->tableExists(t)) {
                EXPECT_EQ(db->columnExists(t, "Tasa"), dentro && t != "DetReps") << ano << " " << t.toStdString();
            }
        }
    }
    platform::Clock::reset();
}

TEST(Impuestos, ListaDeTasas)
{
    // Each entry is rate, surcharge, sales default, purchase default. The text leaves out a
    // surcharge of 0, so the rate 4 added below shows as "4".
    Lista_Tasas lista({{21, 5.2, 1, 1}, {10, 1.4, 0, 0}});
    EXPECT_EQ(lista.Textos(), (QStringList{"21 + 5.2", "10 + 1.4"}));
    // A pair another entry holds is refused.
    EXPECT_FALSE(lista.Introduce(10, 1.4, false, false));
    // A new default takes the mark from every other entry.
    EXPECT_TRUE(lista.Introduce(4, 0, true, false));
    // The two marks move separately: 4 takes the sales mark from 21, which keeps the purchase one.
    EXPECT_EQ(lista.tasas(), (std::vector<Tasa>{{21, 5.2, 0, 1}, {10, 1.4, 0, 0}, {4, 0, 1, 0}}));
    // Edited in place, also to its own pair.
    lista.Edita(1);
    // The pair is held by the very entry being edited, so it is accepted, and the purchase mark
    // passes to it from 21.
    EXPECT_TRUE(lista.Introduce(10, 1.4, false, true));
    lista.Edita(1);
    EXPECT_TRUE(lista.Introduce(8, 1, false, true));
    EXPECT_EQ(lista.tasas(), (std::vector<Tasa>{{21, 5.2, 0, 0}, {8, 1, 0, 1}, {4, 0, 1, 0}}));
    EXPECT_EQ(lista.Textos(), (QStringList{"21 + 5.2", "8 + 1", "4"}));
    // Editing does not lift the rule on repeated pairs: 21 + 5.2 belongs to entry 0, so entry 2
    // cannot take it. The list keeps its three entries, and two remain after Quita.
    lista.Edita(2);
    EXPECT_FALSE(lista.Introduce(21, 5.2, false, false));
    lista.Quita(0);
    EXPECT_EQ(lista.tasas().size(), 2u);
}

TEST_F(ImpuestosTest, EditorLeeYGraba)
{
    // Stored with tax 2 first, so the names must be matched by their number and not by row order.
    ejecuta({"INSERT INTO Nombres_Imp VALUES ('R. Eq.', 2)", "INSERT INTO Nombres_Imp VALUES ('IVA', 1)"});
    // The editor keeps the NULL row as an entry of zeros, where Numero_Impuestos does not count
    // it.
    tasas({"21, 5.2, 1, 1", "NULL, NULL, NULL, NULL"});
    const Datos_Editor datos = Lee_Editor();
    EXPECT_EQ(datos.Nombre1, "IVA");
    EXPECT_EQ(datos.Nombre2, "R. Eq.");
    EXPECT_EQ(datos.Tasas, (std::vector<Tasa>{{21, 5.2, 1, 1}, {0, 0, 0, 0}}));

    // The quote in the name has to be escaped. An empty second name still gets its row, and the
    // old rows of both tables are replaced.
    EXPECT_TRUE(Graba_Editor("I.V.A. d'Andorra", "", {{10, 1.4, 1, 0}, {4, 0.5, 0, 1}}));
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), (QStringList{"I.V.A. d'Andorra|1", "|2"}));
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), (QStringList{"10|1.4|1|0", "4|0.5|0|1"}));
}

TEST_F(ImpuestosTest, EditorGrabaTodoONada)
{
    tasas({"21, 0, 1, 1"});
    // Nombres_Imp is made again without its number column, so the names cannot be saved. The new
    // rate could be stored by itself, yet 21 must remain: both tables change together or not at
    // all.
    ejecuta({"INSERT INTO Nombres_Imp VALUES ('IVA', 1)", "DROP TABLE Nombres_Imp",
             "CREATE TABLE Nombres_Imp(Nombre VARCHAR(30))", "INSERT INTO Nombres_Imp VALUES ('IVA')"});
    EXPECT_FALSE(Graba_Editor("X", "Y", {{10, 0, 1, 1}}));
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), QStringList{"21|0|1|1"});
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), QStringList{"IVA"});
}
