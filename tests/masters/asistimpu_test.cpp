/*
 * Checks the tax settings logic against real tables and files in a temporary data folder: reading
 * the current state, validating the choices, saving them and starting a companion program.
 * Lee_Estado turns the rate rows into preset numbers and list items, Comprueba judges a name and
 * selection, and Graba writes the rates, the name of tax 1 and "REBU.ini", which Trabaja_REBU
 * reads back. Tests on AsistImpuTest start from seeded rows, while those on VentasTest create just
 * the tables or files they need. Preset numbers are not rates: 6 stands for 21 %, 5 for 10 %, 2
 * for 4 %, 3 for 5 % and 4 for 0 %.
 */
#include "masters/AsistImpu.h"

#include "common/golden.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "ventas_fixture.h"

using namespace AsistImpu;

// Seeds both tax tables so that a save has something to replace and something to keep.
class AsistImpuTest : public VentasTest {
protected:
    void SetUp() override
    {
        // The 18 % row matches no preset, so it shows what happens to foreign rates. The two equal
        // 0 % rows show how duplicates are read and replaced.
        crea({kTasas, kNombres, "INSERT INTO Tasas_Imp VALUES (21, 5.2, 0, 0)", "INSERT INTO Tasas_Imp VALUES (18, 4, 1, 1)",
              "INSERT INTO Tasas_Imp VALUES (0, 0, 0, 0)", "INSERT INTO Tasas_Imp VALUES (0, 0, 0, 0)",
              "INSERT INTO Tasas_Imp VALUES (10, 1.4, 0, 0)", "INSERT INTO Nombres_Imp VALUES ('IVA', 1)",
              "INSERT INTO Nombres_Imp VALUES ('R. Eq.', 2)"});
    }
    // Row order is not guaranteed by SQL, so the rows are sorted by rate and, between equal rates,
    // by PVentas, to be compared as a fixed list.
    QStringList tasas() { return filas("SELECT * FROM Tasas_Imp ORDER BY Tasa1 DESC, PVentas DESC"); }
};

TEST_F(AsistImpuTest, LeeEstado)
{
    // Marks 10 % besides 18 %, which is already marked but has no preset and so cannot be the
    // chosen item.
    ejecuta({"UPDATE Tasas_Imp SET PVentas = 1 WHERE Tasa1 = 10"});
    const Estado e = Lee_Estado();
    // Rows are read from the highest rate down: 21 gives 6, 18 is left out, each 0 row gives its
    // own 4, and 10 gives 5 at the end, after the zeros.
    EXPECT_EQ(e.marcadas, (std::vector<int>{6, 4, 4, 5}));
    EXPECT_EQ(e.lista, (QStringList{"21 % (Normal)", "0 %", "0 %", "10 % (Reducido)"}));
    // A zero-based position in e.lista, not a preset number: item 3 is "10 % (Reducido)".
    EXPECT_EQ(e.elegida, 3);
    EXPECT_EQ(e.nombre, "IVA");
    EXPECT_FALSE(e.rebu);
}

TEST_F(VentasTest, LeeEstadoSinNombre)
{
    // The names table exists but is empty, so the name falls back to "I.V.A.".
    crea({kTasas, kNombres, "INSERT INTO Tasas_Imp VALUES (21, 0, 1, 1)"});
    const Estado e = Lee_Estado();
    EXPECT_EQ(e.lista, QStringList{"21 % (Normal)"});
    EXPECT_EQ(e.elegida, 0);
    EXPECT_EQ(e.nombre, "I.V.A.");
}

// A new shop's row 1 with a blank name: the box offers "I.V.A.", which Aceptar takes.
TEST_F(VentasTest, LeeEstadoConNombreEnBlanco)
{
    crea({kTasas, kNombres, "INSERT INTO Tasas_Imp VALUES (21, 0, 1, 1)", "INSERT INTO Nombres_Imp VALUES ('  ', 1)"});
    const Estado e = Lee_Estado();
    EXPECT_EQ(e.nombre, "I.V.A.");
    // An empty result means that Comprueba has no objection.
    EXPECT_EQ(Comprueba(e.nombre, {6}), QString());
}

TEST(AsistImpu, ListaYTasaDeLosItems)
{
    // The order the rate lists show, whatever the order ticked.
    EXPECT_EQ(Lista_Marcadas({5, 6}), (QStringList{"21 % (Normal)", "10 % (Reducido)"}));
    // Display order follows the presets, not their numbers: 6, 5, 2, 3, 4.
    EXPECT_EQ(Lista_Marcadas({2, 3, 4, 5, 6}),
              (QStringList{"21 % (Normal)", "10 % (Reducido)", "4 % (Superreducido)", "5 % (I.G.I.C.)", "0 % (Exento)"}));
    // Each rate's equivalence surcharge, shown beside its box.
    QStringList recargos;
    for (const Preset& p : Presets())
        recargos << Texto_Recargo(p);
    // The texts come in the same order as the rates, with a decimal comma. The 5 % and 0 % presets
    // have no surcharge and give an empty text.
    EXPECT_EQ(recargos, (QStringList{"R.E. 5,2 %", "R.E. 1,4 %", "R.E. 0,5 %", "", ""}));
    const struct {
        const char* item;
        // A leading number is not enough: "18 % (Normal)" and "8 % (Reducido)" give no rate,
        // whereas 0 % is accepted with or without its label. No rate is nullopt, which must stay
        // distinct from a rate of 0.
        std::optional<double> tasa;
    } casos[] = {{"4 % (Superreducido)", 4}, {"5 % (I.G.I.C.)", 5}, {"0 %", 0}, {"0 % (Exento)", 0},
                 {"10 % (Reducido)", 10},    {"21 % (Normal)", 21}, {"18 % (Normal)", std::nullopt},
                 {"8 % (Reducido)", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : casos)
        EXPECT_EQ(Tasa_Item(c.item), c.tasa) << c.item;
}

TEST(AsistImpu, Comprobaciones)
{
    EXPECT_EQ(Comprueba("  ", {6}), "El nombre del impuesto no se puede dejar en blanco.");
    // With both the name and the selection missing, the name is the one reported.
    EXPECT_EQ(Comprueba("", {}), "El nombre del impuesto no se puede dejar en blanco.");
    EXPECT_EQ(Comprueba("IVA", {}), "Se ha de seleccionar alguna tasa.");
    EXPECT_EQ(Comprueba("IVA", {2}), "");
}

// What accepting leaves in the tables for a few choices: the preset rows are replaced, other
// rates stay with their marks.
TEST_F(AsistImpuTest, TablasResultantes)
{
    // The cases share one database and run in order, so each starts from what the previous one
    // saved. The repeated {4} case shows that saving the same choice twice adds no second 0 % row.
    // With nullopt no preset row is marked, and the 18 % row keeps its own marks throughout.
    const struct {
        std::vector<int> marcadas;
        std::optional<double> defecto;
        QStringList tasas;
    } casos[] = {
        {{6, 5}, 21, {"21|0|1|1", "18|4|1|1", "10|0|0|0"}},
        {{4}, 0, {"18|4|1|1", "0|0|1|1"}},
        {{4}, 0, {"18|4|1|1", "0|0|1|1"}},
        {{2, 3, 4, 5, 6}, std::nullopt, {"21|0|0|0", "18|4|1|1", "10|0|0|0", "5|0|0|0", "4|0|0|0", "0|0|0|0"}},
        {{5, 2}, 4, {"18|4|1|1", "10|0|0|0", "4|0|1|1"}},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(Graba(c.marcadas, c.defecto, "IVA", false));
        EXPECT_EQ(tasas(), c.tasas);
    }
}

TEST_F(AsistImpuTest, NombreYRebu)
{
    // The clock is fixed before saving so that the golden comparison of the outgoing folder does
    // not depend on when the test runs.
    const testing_support::FixedClock reloj(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    activaOnline();
    // The apostrophe checks that the name reaches the table intact and does not end an SQL text
    // early.
    ASSERT_TRUE(Graba({6}, 21, "IVA d'Andorra", true));
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp ORDER BY Indice"), (QStringList{"IVA d'Andorra|1", "R. Eq.|2"}));
    EXPECT_EQ(platform::readLines(m_carpeta.file("REBU.ini")), QStringList{"1"});
    // The deletions cover all five presets, ticked or not. Two value records follow because two
    // rate rows remain, the new 21 % and the kept 18 %.
    EXPECT_TRUE(Trabaja_REBU());
    // Deletions of the five preset rates, every rate row, then the name of tax 1.
    EXPECT_EQ(registrosOnline(), (QStringList{"Tasas_Imp|Tasa1=21|[Delete]", "Tasas_Imp|Tasa1=10|[Delete]",
                                              "Tasas_Imp|Tasa1=4|[Delete]", "Tasas_Imp|Tasa1=5|[Delete]",
                                              "Tasas_Imp|Tasa1=0|[Delete]", "Tasas_Imp||[Values]", "Tasas_Imp||[Values]",
                                              "Nombres_Imp|Indice = 1|[Delete]", "Nombres_Imp|Indice = 1|[Values]"}));
    EXPECT_EQ(testing_support::folderDump(m_carpeta.file("online/enviar")),
              testing_support::readFile(testing_support::testData("asistimpu_online.golden")));
    // Saving again with false must undo the option stored by the first save.
    ASSERT_TRUE(Graba({6}, 21, "IVA", false));
    EXPECT_FALSE(Trabaja_REBU());
}

// "REBU.ini" that cannot be written (a folder takes its name) is told; the rates are saved.
TEST_F(AsistImpuTest, RebuSinGrabarAvisa)
{
    ASSERT_TRUE(QDir(m_carpeta.path()).mkdir("REBU.ini"));
    // The script has to be in place before Graba, which shows a notice when the file cannot be
    // written.
    platform::MessageScript script;
    script.acceptNotices();
    EXPECT_TRUE(Graba({6}, 21, "IVA", true));
    EXPECT_EQ(script.texts().value(0), "No se ha podido grabar la opción REBU en el fichero \"REBU.ini\".");
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp WHERE Indice = 1"), QStringList{"IVA|1"});
    EXPECT_EQ(tasas(), (QStringList{"21|0|1|1", "18|4|1|1"}));
    // The folder in the file's place is never read: it is named as a damaged file.
    EXPECT_FALSE(Trabaja_REBU());
    // One notice from the failed save and one from the later read.
    EXPECT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts().value(1).startsWith(QStringLiteral("El fichero %1 es una carpeta, no un fichero: se trata como "
                                                                 "un fichero dañado")
                                                       .arg(m_carpeta.file(QStringLiteral("REBU.ini")))))
        << script.texts().join(u'\n').toStdString();
}

TEST_F(AsistImpuTest, GrabaFallidaDejaLasTasas)
{
    // Without this table the name cannot be saved, so Graba fails. All five seeded rows must
    // survive; a half-done save would leave just 21 % and 18 %.
    ejecuta({"DROP TABLE Nombres_Imp"});
    EXPECT_FALSE(Graba({6}, 21, "IVA", false));
    EXPECT_EQ(tasas().size(), 5);
}

TEST_F(VentasTest, TrabajaRebu)
{
    // The content is compared as a number with blanks and a decimal comma allowed: "1,0" counts as
    // 1. Other values, such as 2, do not turn the option on, nor does an empty file.
    const struct {
        const char* contenido;
        bool rebu;
    } casos[] = {{"1\r\n", true}, {" 1 \r\n", true}, {"0\r\n", false}, {"", false}, {"1,0\r\n", true}, {"2\r\n", false}};
    // No file has been written yet, and its absence means off.
    EXPECT_FALSE(Trabaja_REBU());
    for (const auto& c : casos) {
        escribe("REBU.ini", c.contenido);
        EXPECT_EQ(Trabaja_REBU(), c.rebu) << c.contenido;
    }
}

TEST_F(VentasTest, CambioIvaSoloSiEsta)
{
    QStringList arrancados;
    // Records the file name instead of launching anything. The folder is dropped because it is
    // temporary and differs between runs.
    platform::setProgramStarter([&](const QString& programa, const QStringList&, const QString&) {
        arrancados << QFileInfo(programa).fileName();
        return true;
    });
    EXPECT_FALSE(Arranca_Cambio_Iva());
    // A program of the data folder is not the program.
    escribe("cambio_iva", "");
    QFile(m_carpeta.file("cambio_iva")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(Arranca_Cambio_Iva());
    testing_support::writeFile(m_programas.file("cambio_iva"));
    QFile(m_programas.file("cambio_iva")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(Arranca_Cambio_Iva());
    // The starter refers to the local list, so it must be removed before the test returns.
    platform::setProgramStarter({});
    EXPECT_EQ(arrancados, QStringList{"cambio_iva"});
}
