/*
 * Checks the lookups that fetch one value of an article by code, reference or internal number,
 * plus the tax lists, the composite type and the sale discount. Every test starts from a new
 * Ventas.mdb, and most add the three articles of SetUp, which differ in which columns are filled,
 * empty or left out. The expected answers separate a found value from an empty text, a Null and a
 * missing article. The active currency and the seller's profile are globals that change results,
 * so they are put back after use.
 */
#include "arts_fixture.h"

#include "masters/Arts_Consultas.h"
#include "masters/Arts_Impuestos.h"
#include "masters/CArts.h"
#include "masters/Rebajas.h"

// Lookups of one value, with their answers for a missing article and a Null field.
class ArtsConsultasTest : public ArtsTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the tables that the articles go into and makes currency 1
        // the active one.
        ArtsTest::SetUp();
        // A100 has an empty Proveedor, while B200 leaves that column out. The lookup returns the
        // empty text for the first and "Varios" for the second.
        articulo({{"cint", 7}, {"CBarras", "A100"}, {"Referencia", "REF-A"}, {"Concepto", "Gorra"},
                  {"Proveedor", ""}, {"Familia", "Ropa"}, {"Marca", "Zeta"}, {"PVPMon1", 10.5}, {"PVPMon2", 11.5},
                  {"PVPTickets1", 12.71}, {"PVPTickets2", 13.91}, {"PUCMon1", 6}, {"PUCMon2", 6.5},
                  {"Existencias", 4}, {"Rebajar", 1}, {"Especifica", 1}, {"ImpVenta", "10.5"}, {"Rebu", "1"}});
        articulo({{"CBarras", "B200"}, {"Referencia", ""}, {"Especifica", 2}, {"ImpVenta", "21 + 5.2"}, {"Rebu", "0"}});
        articulo({{"cint", 9}, {"CBarras", "C300"}, {"Referencia", "REF-C"}, {"ImpVenta", ""}, {"Rebajar", 0}});
    }
};

TEST_F(ArtsConsultasTest, Textos)
{
    struct Caso {
        const char* nombre;
        QString resultado;
        QString esperado;
    };
    // Codes and references match in either case, as "a100" and "ref-a" show. An empty reference
    // finds B200, whose Referencia is empty, through one function, while the other returns nothing
    // for a blank one. The apostrophes in the last code are compared as part of its text, so no
    // article matches.
    const Caso casos[] = {
        {"CBarras de cint", Arts::Devuelve_CBarras(7), "A100"},
        {"CBarras de cint ausente", Arts::Devuelve_CBarras(99), ""},
        {"código de referencia", Arts::Devuelve_Codigo_Segun_Referencia("ref-a"), "A100"},
        {"código de referencia vacía", Arts::Devuelve_Codigo_Segun_Referencia(""), "B200"},
        {"según referencia en blanco", Arts::Devuelve_Segun_Referencia("   "), ""},
        {"según referencia", Arts::Devuelve_Segun_Referencia("REF-C"), "C300"},
        {"proveedor vacío", Arts::Devuelve_Proveedor("A100"), ""},
        {"proveedor nulo", Arts::Devuelve_Proveedor("B200"), "Varios"},
        {"proveedor sin artículo", Arts::Devuelve_Proveedor("ZZ"), "Varios"},
        {"familia", Arts::Devuelve_Familia("a100"), "Ropa"},
        {"familia nula", Arts::Devuelve_Familia("C300"), "Varios"},
        {"marca", Arts::Devuelve_Marca("A100"), "Zeta"},
        {"marca sin artículo", Arts::Devuelve_Marca("ZZ"), "Varios"},
        {"concepto", Arts::Devuelve_Concepto("A100"), "Gorra"},
        {"concepto nulo", Arts::Devuelve_Concepto("B200"), ""},
        {"referencia", Arts::Devuelve_Referencia("C300"), "REF-C"},
        {"código con apóstrofo", Arts::Devuelve_Concepto("A100' OR ''='"), ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.resultado, c.esperado) << c.nombre;
}

TEST_F(ArtsConsultasTest, NumerosYMarcas)
{
    EXPECT_TRUE(Arts::Existe_Codigo("A100"));
    EXPECT_TRUE(Arts::Existe_Codigo("b200"));
    EXPECT_FALSE(Arts::Existe_Codigo("ZZ"));
    // The column works in reverse: Rebajar 1 rules the article out of sales, while 0, a column
    // left out and a missing article all answer true.
    EXPECT_FALSE(Arts::EsRebajable("A100"));
    EXPECT_TRUE(Arts::EsRebajable("B200"));
    EXPECT_TRUE(Arts::EsRebajable("C300"));
    EXPECT_TRUE(Arts::EsRebajable("ZZ"));
    EXPECT_TRUE(Arts::NecesitaEspecificar("A100"));
    // B200 has Especifica 2, so a value other than zero is not enough.
    EXPECT_FALSE(Arts::NecesitaEspecificar("B200"));
    EXPECT_FALSE(Arts::NecesitaEspecificar("ZZ"));
    // The results tell two cases apart: 0 is an article without an internal number, -1 is no
    // article at all.
    EXPECT_EQ(Arts::Devuelve_Codigo_Interno("A100"), 7);
    EXPECT_EQ(Arts::Devuelve_Codigo_Interno("B200"), 0);
    EXPECT_EQ(Arts::Devuelve_Codigo_Interno("ZZ"), -1);
    EXPECT_FLOAT_EQ(Arts::Devuelve_Existencias_Por_CInt(7), 4);
    EXPECT_FLOAT_EQ(Arts::Devuelve_Existencias_Por_CInt(99), 0);

    // Prices of the active currency; by internal number when the code is empty.
    struct Caso {
        const char* moneda;
        double compra, base, pvp, baseVenta, baseCompra, compraPorCint, coste;
    };
    // A non-empty code wins over the number: "A100" with 99 still gives the price of A100, and
    // "ZZ" with 7 gives 0 instead of falling back to article 7. Devuelve_Coste stays at 6.5 under
    // both currencies, whereas the purchase price goes from 6 to 6.5.
    for (const Caso& c : {Caso{"1", 6, 10.5, 12.71, 10.5, 6, 6, 6.5}, Caso{"2", 6.5, 11.5, 13.91, 11.5, 6.5, 6.5, 6.5}}) {
        Basico::Moneda_Activa = QString::fromLatin1(c.moneda);
        EXPECT_FLOAT_EQ(Arts::Devuelve_Precio_Compra("A100", 99), c.compra) << c.moneda;
        EXPECT_FLOAT_EQ(Arts::Devuelve_Base("A100", 0), c.base) << c.moneda;
        EXPECT_FLOAT_EQ(Arts::Devuelve_PVP("A100", 0), c.pvp) << c.moneda;
        EXPECT_FLOAT_EQ(Arts::Devuelve_Base_Venta("A100"), c.baseVenta) << c.moneda;
        EXPECT_FLOAT_EQ(Arts::Devuelve_Base_Compra("A100"), c.baseCompra) << c.moneda;
        EXPECT_FLOAT_EQ(Arts::Devuelve_Precio_Compra("", 7), c.compraPorCint) << c.moneda;
        EXPECT_FLOAT_EQ(Arts::Devuelve_Coste("A100"), c.coste) << c.moneda;
        EXPECT_FLOAT_EQ(Arts::Devuelve_Base("ZZ", 7), 0) << c.moneda;
    }
}

// A missing database gives the missing-article answers.
TEST_F(ArtsConsultasTest, SinBaseDeDatos)
{
    // Asserted, because the checks below would otherwise read the articles SetUp stored.
    ASSERT_TRUE(QFile::remove(m_carpeta.file("Ventas.mdb")));
    EXPECT_EQ(Arts::Devuelve_Codigo_Interno("A100"), -1);
    EXPECT_EQ(Arts::Devuelve_Proveedor("A100"), "Varios");
    EXPECT_TRUE(Arts::EsRebajable("A100"));
    EXPECT_FALSE(Arts::Existe_Codigo("A100"));
    EXPECT_FLOAT_EQ(Arts::Devuelve_Tasa("A100"), 21);
}

TEST_F(ArtsConsultasTest, TasaYRebu)
{
    // A default of 18 differs from the 21 used when the table has no rows, so the cases show which
    // of the two answered.
    ejecuta({"INSERT INTO Tasas_Imp VALUES (18, 0, 1, 1)"});
    articulo({{"CBarras", "D400"}, {"Referencia", ""}, {"ImpVenta", "6.7"}});
    struct Caso {
        const char* codigo;
        double tasa;
    };
    const Caso casos[] = {
        {"A100", 10.5},   // its entry
        {"B200", 21},      // two taxes: the VAT rate
        {"D400", 6.7},     // the double of its text, as a rate typed
        {"C300", 18},      // an empty entry: the default
        {"REF-A", 10.5},  // by reference
        {"ZZ", 18},        // missing: the default
        {"", 18},          // empty code: the default
        {"   ", 18},
    };
    // Compared exactly, not as floats: 6.7 passed through a float would come back as about
    // 6.6999998 and fail.
    for (const Caso& c : casos)
        EXPECT_EQ(Arts::Devuelve_Tasa(QString::fromLatin1(c.codigo)), c.tasa) << c.codigo;
    ejecuta({"DELETE FROM Tasas_Imp"});
    EXPECT_FLOAT_EQ(Arts::Devuelve_Tasa("ZZ"), 21);

    // Spaces around the code are ignored. A "0", a column left out and a missing article all count
    // as not REBU.
    EXPECT_TRUE(Arts::Articulo_Es_REBU(" A100 "));
    EXPECT_FALSE(Arts::Articulo_Es_REBU("B200"));
    EXPECT_FALSE(Arts::Articulo_Es_REBU("C300"));
    EXPECT_FALSE(Arts::Articulo_Es_REBU("ZZ"));
}

// The card's tax lists from the rows of Tasas_Imp.
TEST_F(ArtsTest, RellenaImpuestos)
{
    // Saved here and restored on the last line. The checks between are EXPECTs, which do not leave
    // the test when they fail, so the restore is still reached.
    const QString perfil = Basico::Perfil_Actual;
    Basico::Perfil_Actual.clear();
    ejecuta({"INSERT INTO Tasas_Imp VALUES (21, 0, 1, 1)", "INSERT INTO Tasas_Imp VALUES (10, 0, 0, 0)",
             "INSERT INTO Tasas_Imp VALUES (21, 5.2, 0, 0)"});
    Arts::Listas_Impuestos l = Arts::Rellena_Impuestos();
    // A second rate of 0 is left out of the text. Venta and Compra are positions in this list, so
    // 0 means "21".
    EXPECT_EQ(l.Entradas, (QStringList{"21", "10", "21 + 5.2"}));
    EXPECT_EQ(l.Venta, 0);
    EXPECT_EQ(l.Compra, 0);
    EXPECT_EQ(l.Titulo, "I.V.A.:");
    EXPECT_TRUE(l.Visibles);
    EXPECT_FALSE(l.Invitacion);

    // No default for sales: the first; two: the later one.
    ejecuta({"UPDATE Tasas_Imp SET PVentas = 0", "INSERT INTO Nombres_Imp VALUES ('IGIC', 1)"});
    l = Arts::Rellena_Impuestos();
    EXPECT_EQ(l.Venta, 0);
    EXPECT_EQ(l.Titulo, "IGIC:");
    // Both rows with Tasa1 21 become defaults, at positions 0 and 2, and the later one is taken.
    ejecuta({"UPDATE Tasas_Imp SET PVentas = 1 WHERE Tasa1 = 21"});
    EXPECT_EQ(Arts::Rellena_Impuestos().Venta, 2);

    // One rate: everything hidden; the invitation for a seller with right 9.
    ejecuta({"DELETE FROM Tasas_Imp WHERE Tasa1 <> 21 OR Tasa2 <> 0"});
    l = Arts::Rellena_Impuestos();
    EXPECT_EQ(l.Entradas, QStringList{"21"});
    EXPECT_FALSE(l.Visibles);
    EXPECT_TRUE(l.Invitacion);
    // The ninth character is 0, which withdraws the invitation; the empty profile above had it.
    Basico::Perfil_Actual = QStringLiteral("11111111011");
    EXPECT_FALSE(Arts::Rellena_Impuestos().Invitacion);
    Basico::Perfil_Actual = perfil;
}

TEST_F(ArtsConsultasTest, TipoCompuestoYDescuentoRebaja)
{
    articulo({{"CBarras", "P1"}, {"Referencia", "RP"}, {"EsCompuesto", 2}});
    EXPECT_EQ(CArts::DevuelveTipoCompuesto("P1"), 2);
    // The reference "RP" serves as well as the code. A100, without the column, and the missing ZZ
    // both give 0.
    EXPECT_EQ(CArts::DevuelveTipoCompuesto("RP"), 2);
    EXPECT_EQ(CArts::DevuelveTipoCompuesto("A100"), 0);
    EXPECT_EQ(CArts::DevuelveTipoCompuesto("ZZ"), 0);

    ejecuta({"UPDATE Arts SET PRebaja = 9.5 WHERE CBarras = 'A100'"});
    // (1 - 9.5 / 12.71) x 100 = 25.3
    EXPECT_FLOAT_EQ(Rebajas::Devuelve_Descuento_Rebaja("A100", -1), 25);
    // With an empty code the internal number 7 finds A100. The result is a whole percentage, 25
    // and not 25.3.
    EXPECT_FLOAT_EQ(Rebajas::Devuelve_Descuento_Rebaja("", 7), 25);
    // No sale price was stored for C300, so its discount is 0, the same as for a missing article.
    EXPECT_FLOAT_EQ(Rebajas::Devuelve_Descuento_Rebaja("C300", -1), 0);
    EXPECT_FLOAT_EQ(Rebajas::Devuelve_Descuento_Rebaja("ZZ", -1), 0);
}
