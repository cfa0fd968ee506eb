/*
 * Checks how the taxes of a sales series are looked up, saved and loaded. The tests put rows in
 * "Ventas.mdb", call the functions of Impu and Basico, and compare either the answer, the stored
 * rows or the global arrays, which cargados() prints as one text. Sales and purchase rates have
 * columns of their own, and a NULL purchase rate is read as the sales rate. Some lookups also
 * store a row for a series that has none, while the Basico loaders leave the table alone.
 */
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "masters/Impu.h"
#include "ventas_fixture.h"

using namespace Impu;

class ImpuTest : public VentasTest {
protected:
    void SetUp() override { crea({kImpuestos, kSeries, kTasas}); }
    void TearDown() override
    {
        // These values are global: without the reset, taxes loaded by one test would still be
        // there for the next one in the same process.
        Basico::Nombres_Impuestos = {};
        Basico::Tasas_Impuestos = {};
        Basico::Retencion_Impuestos = 0;
    }
    // Five lines in order: first name, its rate, second name, its rate, retention. With no
    // separate purchase rate here, a row made from it takes 21 and 5.2 for both sales and
    // purchases.
    void asat() { escribe("asat.ini", "IVA\r\n21\r\nR. Eq.\r\n5.2\r\n0\r\n"); }
    QStringList impuestos()
    {
        // Sets each purchase rate beside its sales rate. The table's own order, which the INSERT
        // values below follow, is Serie, nomImp1, Tipo1, nomImp2, Tipo2, Retencion, Tipo1C,
        // Tipo2C, NombreRet.
        return filas("SELECT Serie, nomImp1, Tipo1, Tipo1C, nomImp2, Tipo2, Tipo2C, Retencion, NombreRet FROM Impuestos");
    }
    static QString cargados()
    {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(Basico::Nombres_Impuestos[1])
            .arg(Basico::Tasas_Impuestos[1])
            .arg(Basico::Nombres_Impuestos[2])
            .arg(Basico::Tasas_Impuestos[2])
            .arg(Basico::Retencion_Impuestos);
    }
};

TEST_F(ImpuTest, TasasDeVentaYCompra)
{
    // Tipo1C is NULL and Tipo2C is 0, to tell a missing purchase rate from a stored zero: the
    // first gives the sales rate 21, the second stays 0.
    ejecuta({"INSERT INTO Impuestos VALUES ('A', 'IVA', 21, 'R. Eq.', 5.2, 15, NULL, 0, NULL)"});
    // A corrector of 1 asks for the sales rate, -1 and 0 for the purchase rate. There is no third
    // tax, so index 3 gives 0.
    const struct {
        int index;
        int corrector;
        double tasa;
    } casos[] = {{1, 1, 21}, {1, -1, 21}, {1, 0, 21}, {2, 1, 5.2}, {2, -1, 0}, {2, 0, 0}, {3, 1, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(Devuelve_Tasa_Impuesto("A", c.index, c.corrector), c.tasa) << c.index << " " << c.corrector;
    EXPECT_EQ(Devuelve_Nombre_Impuesto("A", 2), "R. Eq.");
    EXPECT_EQ(Devuelve_Retencion("A"), 15);
    EXPECT_EQ(Devuelve_Nombre_Retencion("A"), "");
}

// A series without a row gets it from "asat.ini", and the first call already answers its values.
TEST_F(ImpuTest, SerieSinFilaSeCreaDeAsat)
{
    // The three lookups that create a row are each tried on a new series, "C'D" also needing its
    // quote escaped. The retention name does not create one: after "F" the count is still 3.
    asat();
    EXPECT_EQ(Devuelve_Tasa_Impuesto("B", 2, -1), 5.2);
    EXPECT_EQ(impuestos(), QStringList{"B|IVA|21|21|R. Eq.|5.2|5.2|0|null"});
    EXPECT_EQ(Devuelve_Nombre_Impuesto("B", 1), "IVA");
    EXPECT_EQ(Devuelve_Nombre_Impuesto("C'D", 1), "IVA");
    EXPECT_EQ(Devuelve_Retencion("E"), 0);
    EXPECT_EQ(impuestos().size(), 3);
    EXPECT_EQ(Devuelve_Nombre_Retencion("F"), "");
    EXPECT_EQ(impuestos().size(), 3);
}

// The row is stored even with no defaults to fill it, with empty names and zero rates.
TEST_F(ImpuTest, SinAsatLaFilaQuedaVacia)
{
    EXPECT_EQ(Devuelve_Tasa_Impuesto("B", 1, 1), 0);
    EXPECT_EQ(impuestos(), QStringList{"B||0|0||0|0|0|null"});
}

TEST_F(ImpuTest, SinTablaNadaSeCrea)
{
    // "asat.ini" is there, yet the answers are 0 and empty rather than 21 and "IVA": without the
    // table its defaults are not used.
    ejecuta({"DROP TABLE Impuestos"});
    asat();
    EXPECT_EQ(Devuelve_Tasa_Impuesto("B", 1, 1), 0);
    EXPECT_EQ(Devuelve_Nombre_Impuesto("B", 1), "");
    EXPECT_EQ(Devuelve_Nombre_Retencion("B"), "");
}

TEST_F(ImpuTest, GrabaYLeeLaTablaPorSerie)
{
    const std::vector<Entrada> entradas = {
        {"", "IVA", 21, 21, "R. Eq.", 5.2, 5.2, 0, ""},
        {"B'1", "IGIC", 7, 3, "", 0, 0, 15, "I.R.P.F."},
    };
    // 'Vieja' is not among the entries saved, so it must be gone afterwards: a save replaces the
    // whole table. The series '' is marked as the default one, which is why its taxes are those
    // loaded at the end.
    ejecuta({"INSERT INTO Impuestos VALUES ('Vieja', 'IVA', 18, '', 0, 0, NULL, NULL, NULL)",
             "INSERT INTO Series VALUES ('', 1, 1)"});
    ASSERT_TRUE(Graba_Impuestos(entradas));
    EXPECT_EQ(Lee_Impuestos(), entradas);
    EXPECT_EQ(Devuelve_Nombre_Retencion("B'1"), "I.R.P.F.");
    // The default series' taxes are loaded again.
    EXPECT_EQ(cargados(), "IVA|21|R. Eq.|5.2|0");
}

TEST_F(ImpuTest, LeeNulosComoVentas)
{
    // Both purchase rates are NULL and come back as 21 and 5.2; the NULL names and retention
    // become empty and 0.
    ejecuta({"INSERT INTO Impuestos VALUES ('A', NULL, 21, NULL, 5.2, NULL, NULL, NULL, NULL)"});
    EXPECT_EQ(Lee_Impuestos(), (std::vector<Entrada>{{"A", "", 21, 21, "", 5.2, 5.2, 0, ""}}));
}

// The shipped layout has no NombreRet: the save adds it instead of losing every row.
TEST_F(VentasTest, GrabaSinColumnaNombreRet)
{
    crea({"CREATE TABLE Impuestos(Serie VARCHAR(30), nomImp1 VARCHAR(50), Tipo1 SINGLE, nomImp2 VARCHAR(50), "
          "Tipo2 SINGLE, Retencion SINGLE, Tipo1C SINGLE, Tipo2C SINGLE)",
          "INSERT INTO Impuestos VALUES ('A', 'IVA', 21, '', 0, 0, 21, 0)"});
    // Reading must work before any save has added the column, and gives an empty name meanwhile.
    EXPECT_EQ(Impu::Lee_Impuestos().at(0).NombreRet, "");
    std::vector<Impu::Entrada> entradas = Impu::Lee_Impuestos();
    entradas[0].NombreRet = "Ret.";
    ASSERT_TRUE(Impu::Graba_Impuestos(entradas));
    EXPECT_EQ(Impu::Lee_Impuestos(), entradas);
}

// A save that fails half way keeps the rows stored before.
TEST_F(VentasTest, GrabaFallidaConservaLasFilas)
{
    // With no nomImp2 or Tipo2 in the table the new row cannot be stored, which makes the save
    // fail.
    crea({"CREATE TABLE Impuestos(Serie VARCHAR(30), nomImp1 VARCHAR(50), Tipo1 SINGLE)",
          "INSERT INTO Impuestos VALUES ('A', 'IVA', 21)"});
    EXPECT_FALSE(Impu::Graba_Impuestos({{"A", "IGIC", 7, 7, "", 0, 0, 0, ""}}));
    EXPECT_EQ(filas("SELECT Serie, nomImp1, Tipo1 FROM Impuestos"), QStringList{"A|IVA|21"});
}

TEST_F(VentasTest, CreaTablaImpuestos)
{
    crea({"CREATE TABLE Impuestos(Serie VARCHAR(30), nomImp1 VARCHAR(50), Tipo1 SINGLE, nomImp2 VARCHAR(50), "
          "Tipo2 SINGLE, Retencion SINGLE)"});
    // The second call finds the columns already there and must neither fail nor add them twice.
    // New columns go after the existing ones.
    auto db = abre();
    Impu::Crea_Tabla_Impuestos(*db);
    Impu::Crea_Tabla_Impuestos(*db);
    EXPECT_EQ(db->columns("Impuestos"), (QStringList{"Serie", "nomImp1", "Tipo1", "nomImp2", "Tipo2", "Retencion",
                                                     "Tipo1C", "Tipo2C", "NombreRet"}));
    db->execute("DROP TABLE Impuestos");
    Impu::Crea_Tabla_Impuestos(*db);
    EXPECT_EQ(db->columns("Impuestos").size(), 9);
}

TEST_F(ImpuTest, EntradaSerie)
{
    asat();
    // The stored purchase rate 3 and the name 'Ret' do not reach the result: Entrada_Serie gives
    // the sales rate 7 for both and an empty retention name, unlike Lee_Impuestos.
    ejecuta({"INSERT INTO Impuestos VALUES ('A', 'IGIC', 7, '', 0, 0, 3, 0, 'Ret')"});
    EXPECT_EQ(Entrada_Serie("A"), (Entrada{"A", "IGIC", 7, 7, "", 0, 0, 0, ""}));
    EXPECT_EQ(Entrada_Serie("N"), (Entrada{"N", "IVA", 21, 21, "R. Eq.", 5.2, 5.2, 0, ""}));
}

// Taxes of the current series.
TEST_F(ImpuTest, CargaImpuestosDeLaSeriePorDefecto)
{
    // The default series "B" has a NULL name and sales rate, which load as "IVA" and 16. Neither
    // its purchase rate 3 nor the 10 in Tasas_Imp is taken instead.
    ejecuta({"INSERT INTO Series VALUES ('A', 0, 1)", "INSERT INTO Series VALUES ('B', 1, 1)",
             "INSERT INTO Impuestos VALUES ('B', NULL, NULL, NULL, NULL, NULL, 3, 4, NULL)",
             "INSERT INTO Tasas_Imp VALUES (10, 1.4, 1, 1)"});
    Basico::Carga_Impuestos();
    EXPECT_EQ(cargados(), "IVA|16||0|0");
    ejecuta({"UPDATE Impuestos SET nomImp1 = 'IGIC', Tipo1 = 7, nomImp2 = 'R', Tipo2 = 1, Retencion = 15"});
    Basico::Carga_Impuestos();
    EXPECT_EQ(cargados(), "IGIC|7|R|1|15");
}

TEST_F(ImpuTest, CargaImpuestosSerieUsaLaTasaPorDefecto)
{
    ejecuta({"INSERT INTO Impuestos VALUES ('A', 'IVA', 18, 'R', 4, 15, 8, 1, NULL)",
             "INSERT INTO Impuestos VALUES ('B', 'IVA', 18, 'R', 4, 15, NULL, NULL, NULL)"});
    // Tasas_Imp is still empty, so the series' own rates load: sales for 1, purchase for -1 and 0.
    // "B" has no purchase rates and falls back to 18 and 4.
    const struct {
        const char* serie;
        int signo;
        const char* cargados;
    } casos[] = {{"A", 1, "IVA|18|R|4|15"}, {"A", -1, "IVA|8|R|1|15"}, {"A", 0, "IVA|8|R|1|15"},
                 {"B", -1, "IVA|18|R|4|15"}};
    for (const auto& c : casos) {
        Basico::Carga_Impuestos_Serie(c.serie, c.signo);
        EXPECT_EQ(cargados(), c.cargados) << c.serie << " " << c.signo;
    }
    // Once a default rate exists, 21 and 5.2 replace the purchase rates 8 and 1; the names and the
    // retention still come from the series.
    ejecuta({"INSERT INTO Tasas_Imp VALUES (21, 5.2, 1, 1)"});
    Basico::Carga_Impuestos_Serie("A", -1);
    EXPECT_EQ(cargados(), "IVA|21|R|5.2|15");
}

// A series without a row takes the defaults, never the rates of the series loaded before.
TEST_F(ImpuTest, SerieSinFilaNoHeredaLaAnterior)
{
    ejecuta({"INSERT INTO Impuestos VALUES ('A', 'IGIC', 7, 'R', 1, 15, 7, 1, NULL)",
             "INSERT INTO Series VALUES ('Z', 1, 1)"});
    // Loading "A" first fills the arrays with values that would show if the next load left them
    // untouched. It is loaded again below for the same reason, before the default series "Z",
    // which has no row.
    Basico::Carga_Impuestos_Serie("A", 1);
    Basico::Carga_Impuestos_Serie("B", 1);
    EXPECT_EQ(cargados(), "|0||0|0");
    Basico::Carga_Impuestos_Serie("A", 1);
    Basico::Carga_Impuestos();
    EXPECT_EQ(cargados(), "|0||0|0");
    asat();
    Basico::Carga_Impuestos_Serie("B", -1);
    EXPECT_EQ(cargados(), "IVA|21|R. Eq.|5.2|0");
    // Just the row of "A": loading a series without a row does not store one, unlike looking up
    // its rate.
    EXPECT_EQ(impuestos().size(), 1);
}

TEST_F(ImpuTest, SinBaseLosImpuestosCargadosQuedan)
{
    // With the database there, a series without a row empties the arrays. Once the file is
    // removed, the same call must leave the values set by hand.
    Basico::Carga_Impuestos_Serie("A", 1);
    Basico::Nombres_Impuestos[1] = "IVA";
    Basico::Tasas_Impuestos[1] = 21;
    QFile::remove(m_carpeta.file("Ventas.mdb"));
    Basico::Carga_Impuestos();
    Basico::Carga_Impuestos_Serie("A", 1);
    EXPECT_EQ(cargados(), "IVA|21||0|0");
}
