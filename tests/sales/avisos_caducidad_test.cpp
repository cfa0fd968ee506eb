#include "masters/arts_fixture.h"

#include "sales/Avisos_Caducidad.h"

namespace {

// Articles of every lot kind: F3 expiry date, L4 lot and expiry date, L2 lot only, S1 serial
// number, N0 none, NN a Null kind; C0 (kind 4) with internal code 0, CN (kind 4) with a Null one.
Lotes::Documento_Avisos clave(const char* tipo, qint32 numero, const char* serie)
{
    return Lotes::Clave_Avisos(QString::fromUtf8(tipo), numero, QString::fromUtf8(serie), 2026);
}

class AvisosCaducidadTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (3, 'F3', 'Yogur', 3)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (4, 'L4', 'Queso', 4)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (2, 'L2', 'Tornillo', 2)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (1, 'S1', 'Radio', 1)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (5, 'N0', 'Pan', 0)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (6, 'NN', 'Sal', NULL)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (0, 'C0', 'Miel', 4)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (NULL, 'CN', 'Aceite', 4)"});
    }
    QStringList avisos()
    {
        return filas(QStringLiteral("SELECT FRevision, Lote, Uds, IDProd, Documento FROM Avisa_Caducidades ORDER BY rowid"));
    }
};

TEST_F(AvisosCaducidadTest, TipoDeLoteDelArticulo)
{
    auto db = abre();
    ASSERT_TRUE(db);
    EXPECT_EQ(Lotes::Devuelve_Tipo_Lote(*db, "main", "F3"), 3);
    EXPECT_EQ(Lotes::Devuelve_Tipo_Lote(*db, "main", "l4"), 4);
    EXPECT_EQ(Lotes::Devuelve_Tipo_Lote(*db, "main", "NN"), 0);
    EXPECT_EQ(Lotes::Devuelve_Tipo_Lote(*db, "main", "XX"), 0);
}

TEST_F(AvisosCaducidadTest, FechaSegunElTipo)
{
    struct Caso {
        int tipo;
        const char* lote;
        QDate fecha; // invalid: none
    } casos[] = {
        {3, "31/12/2010", QDate(2010, 12, 31)},
        {3, "1-2-2011", QDate(2011, 2, 1)},
        {3, "10/05/10", QDate(2010, 5, 10)},
        {3, "A23/31/12/2010", {}},
        {3, "31/02/2010", {}},
        {3, "", {}},
        {4, "A23/31/12/2010", QDate(2010, 12, 31)},
        {4, "/31/12/2010", QDate(2010, 12, 31)},
        {4, "A23", {}},
        {4, "A23/", {}},
        {4, "A23/no", {}},
        {2, "A1/10/05/2010", {}},
        {1, "31/12/2010", {}},
        {0, "31/12/2010", {}},
    };
    for (const Caso& c : casos) {
        const auto f = Lotes::Fecha_Caducidad(c.tipo, QString::fromUtf8(c.lote));
        EXPECT_EQ(f.value_or(QDate()), c.fecha) << c.tipo << " " << c.lote;
    }
}

TEST_F(AvisosCaducidadTest, UnAvisoSoloConFechaCodigoYUnidades)
{
    auto db = abre();
    ASSERT_TRUE(db);
    struct Caso {
        const char* codigo;
        const char* lote;
        double uds;
    } casos[] = {
        {"F3", "31/12/2010", 2},       // kind 3: the whole text
        {"L4", "A1/10/05/2010", 3},    // kind 4: after the first "/"
        {"l4", "A2/20/06/2010", 0.5}, // the code compares as the database does
        {"L4", "A3", 5},               // no "/": none
        {"L2", "A1/10/05/2010", 5},    // lot only: none
        {"S1", "31/12/2010", 5},
        {"N0", "31/12/2010", 5},
        {"NN", "31/12/2010", 5},
        {"C0", "A1/10/05/2010", 5},    // internal code 0: none
        {"CN", "A1/10/05/2010", 5},    // Null internal code: none
        {"XX", "31/12/2010", 5},       // missing article: none
        {"F3", "31/12/2010", 0},       // no units: none
        {"F3", "31/12/2010", -3},      // a return: kept apart, taken off the lot
        {"L4", "A9/10/05/2010", -1},   // a return of a lot no notice holds: nothing
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "main", c.codigo, c.lote, c.uds, clave("Compras", 15, "A"))) << c.codigo;
    // A quote in the lot or the key is stored as typed.
    EXPECT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "main", "L4", "O'B/01/01/2030", 1, clave("ACompra", 1, "'A")));
    EXPECT_EQ(avisos(), (QStringList {"20101231|31/12/2010|2|3|Compras15A", "20100510|A1/10/05/2010|3|4|Compras15A",
                                      "20100620|A2/20/06/2010|0.5|4|Compras15A", "20300101|O'B/01/01/2030|1|4|ACompra1'A"}));
    // The return of 3 takes the 2 the lot's notice holds.
    EXPECT_EQ(filas("SELECT Lote, Uds, IDProd, Documento, Numero, Serie, Ano FROM Avisa_Devoluciones"),
              QStringList {"31/12/2010|2|3|Compras15A|15|A|2026"});
}

TEST_F(AvisosCaducidadTest, BorrarQuitaSoloLosDeSuDocumento)
{
    auto db = abre();
    ASSERT_TRUE(db);
    ASSERT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "main", "F3", "31/12/2010", 1, clave("ACompra", 15, "A")));
    ASSERT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "main", "F3", "30/12/2010", 1, clave("ACompra", 15, "A")));
    ASSERT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "main", "F3", "29/12/2010", 1, clave("Compras", 15, "A")));
    // Number 1 of series 5A shares the key text but not the document.
    ASSERT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "main", "F3", "28/12/2010", 1, clave("ACompra", 1, "5A")));
    EXPECT_EQ(filas("SELECT Documento, Numero, Serie FROM Avisa_Caducidades ORDER BY rowid"),
              (QStringList {"ACompra15A|15|A", "ACompra15A|15|A", "Compras15A|15|A", "ACompra15A|1|5A"}));
    EXPECT_TRUE(Lotes::Borra_Avisos_Caducidad(*db, "main", clave("ACompra", 15, "A")));
    EXPECT_EQ(avisos(), (QStringList {"20101229|29/12/2010|1|3|Compras15A", "20101228|28/12/2010|1|3|ACompra15A"}));
    EXPECT_TRUE(Lotes::Borra_Avisos_Caducidad(*db, "main", clave("ACompra", 1, "5A")));
    EXPECT_EQ(avisos(), QStringList {"20101229|29/12/2010|1|3|Compras15A"});
    EXPECT_EQ(clave("ACompra", 15, "A").Texto(), "ACompra15A");
    EXPECT_EQ(clave("Compras", 7, "").Texto(), "Compras7");
}

// Rows without a year (stored before it was kept and not found at the upgrade) may be another
// year's document of the same number: no document's deletion takes them.
TEST_F(AvisosCaducidadTest, LosAvisosSinAnoNoSeBorran)
{
    ejecuta({"INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento) "
             "VALUES ('20101231', '31/12/2010', 1, 3, 'ACompra15A')",
             "INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento, Numero, Serie) "
             "VALUES ('20101231', '31/12/2010', 2, 3, 'ACompra15A', 15, 'A')",
             "INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento, Numero, Serie, Ano) "
             "VALUES ('20101231', '31/12/2010', 3, 3, 'ACompra15A', 15, 'A', 0)",
             "INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento, Numero, Serie, Ano) "
             "VALUES ('20101231', '31/12/2010', 4, 3, 'ACompra15A', 15, 'A', 2025)",
             "INSERT INTO Avisa_Caducidades (FRevision, Lote, Uds, IDProd, Documento, Numero, Serie, Ano) "
             "VALUES ('20101231', '31/12/2010', 5, 3, 'ACompra15A', 15, 'A', 2026)"});
    auto db = abre();
    ASSERT_TRUE(db);
    EXPECT_TRUE(Lotes::Borra_Avisos_Caducidad(*db, "main", clave("ACompra", 15, "A")));
    EXPECT_EQ(filas("SELECT Uds FROM Avisa_Caducidades ORDER BY rowid"), (QStringList {"1", "2", "3", "4"}));
}

// Through another file's connection with "Ventas.mdb" attached; a file without the table keeps none.
TEST_F(AvisosCaducidadTest, OtroAliasYBaseSinTabla)
{
    crea({"CREATE TABLE Otra (x INT)"}, "Otra.mdb");
    auto db = abre("Otra.mdb");
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->attach(m_carpeta.file("Ventas.mdb"), "ventas"));
    EXPECT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "ventas", "F3", "31/12/2010", 1, clave("Compras", 1, "")));
    EXPECT_EQ(avisos(), QStringList {"20101231|31/12/2010|1|3|Compras1"});
    EXPECT_TRUE(Lotes::Borra_Avisos_Caducidad(*db, "ventas", clave("Compras", 1, "")));
    EXPECT_EQ(avisos(), QStringList());
    // "main" here is the other file: it has no notices table, and no articles either.
    EXPECT_TRUE(Lotes::Borra_Avisos_Caducidad(*db, "main", clave("Compras", 1, "")));
    EXPECT_TRUE(Lotes::Introduce_Aviso_Caducidad(*db, "main", "F3", "31/12/2010", 1, clave("Compras", 1, "")));
    // An alias that is no plain name is refused.
    EXPECT_FALSE(Lotes::Borra_Avisos_Caducidad(*db, "ventas.x", clave("Compras", 1, "")));
    EXPECT_FALSE(Lotes::Introduce_Aviso_Caducidad(*db, "x y", "F3", "31/12/2010", 1, clave("Compras", 1, "")));
}

} // namespace
