#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "masters/Impu.h"
#include "masters/Impuestos.h"
#include "masters/Provs.h"
#include "masters/Series.h"
#include "ventas_fixture.h"

// Several procedures of this area in one unit of work: one connection, one transaction.
class UnidadTrabajoTest : public VentasTest {
protected:
    void SetUp() override
    {
        crea({kContadores, kSeries, kNombres, kTasas, kImpuestos,
              "CREATE TABLE Proveedores (Proveedor VARCHAR(50), Codigo VARCHAR(50))",
              "INSERT INTO Contadores VALUES ('Fact', 7, 'A')", "INSERT INTO Series VALUES ('A', 1, 1)",
              "INSERT INTO Nombres_Imp VALUES ('IVA', 1)", "INSERT INTO Tasas_Imp VALUES (21, 0, 1, 1)",
              "INSERT INTO Proveedores VALUES ('PROV SL', NULL)"});
        // A yearly file whose document headers take the numbers.
        crea({"CREATE TABLE GralFact (Numero LONG, Serie VARCHAR(30))"}, QStringLiteral("2026.mdb"));
    }
    void TearDown() override
    {
        Basico::Nombres_Impuestos = {};
        Basico::Tasas_Impuestos = {};
        Basico::Retencion_Impuestos = 0;
    }
    // What the units of work may have changed, as another till reads it.
    QStringList estado()
    {
        return filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact'")
            + filas("SELECT Serie || ':' || Defecto FROM Series ORDER BY Serie")
            + filas("SELECT Nombre FROM Nombres_Imp ORDER BY Indice")
            + filas("SELECT count(*) FROM Tasas_Imp")
            + filas("SELECT Codigo FROM Proveedores")
            + filas("SELECT Numero FROM GralFact", QStringLiteral("2026.mdb"));
    }
};

// A save takes an invoice number, writes the series and the tax names, and numbers the
// suppliers. When one procedure fails, the caller rolls back and nothing of the others is left;
// when all succeed, all is kept. The procedures run alike with "Ventas.mdb" as the main file or
// attached to the yearly file.
TEST_F(UnidadTrabajoTest, UnProcedimientoQueFallaNoDejaNadaDeLosOtros)
{
    const QStringList antes = estado();
    const struct {
        bool ventasAdjunta;
        bool fallaElTercero;
    } casos[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "adjunta " << c.ventasAdjunta << ", falla " << c.fallaElTercero);
        if (c.fallaElTercero)
            ejecuta({"ALTER TABLE Tasas_Imp RENAME TO Tasas_Aparte"});   // the rates editor then fails
        std::unique_ptr<platform::Database> db;
        if (c.ventasAdjunta) {
            db = abre(QStringLiteral("2026.mdb"));
            ASSERT_TRUE(db->attach(m_carpeta.file("Ventas.mdb"), "ventas"));
        } else {
            db = abre();
            ASSERT_TRUE(db->attach(m_carpeta.file("2026.mdb"), "ano"));
        }
        bool guardado = false;
        {
            platform::Transaction t(*db);
            ASSERT_TRUE(t.ok());
            const auto numero = Contadores::Toma_Siguiente(*db, "Fact", "A");
            ASSERT_EQ(numero, 8);
            ASSERT_TRUE(db->execute("INSERT INTO GralFact VALUES (?, 'A')", {*numero}));
            ASSERT_TRUE(Series::Graba_Series(*db, {{"A", 0, 1}, {"B", 1, 1}}));
            const bool tercero = Impuestos::Graba_Editor(*db, "I.G.I.C.", "", {{7, 0, 1, 1}});
            EXPECT_EQ(tercero, !c.fallaElTercero);
            ASSERT_TRUE(Provs::AutoNumera(*db));
            // The caller's own reads see the work before it commits.
            EXPECT_EQ(Series::Serie_Defecto(*db), "B");
            EXPECT_EQ(Contadores::Devuelve_Ultimo(*db, "Fact", "A"), 8);
            if (tercero)
                guardado = t.commit();
        }
        if (c.fallaElTercero) {
            EXPECT_FALSE(guardado);
            ejecuta({"ALTER TABLE Tasas_Aparte RENAME TO Tasas_Imp"});
            EXPECT_EQ(estado().join(' '), antes.join(' '));
        } else {
            EXPECT_TRUE(guardado);
            const QString codigo = Provs::Formatea_Codigo(2, ConfGral::Tipo_Codigo_Proveedor());
            EXPECT_EQ(estado().join(' '), QStringList({"8", "A:0", "B:1", "I.G.I.C.", "", "1", codigo, "8"}).join(' '));
            db.reset();
            ejecuta({"UPDATE Contadores SET Contador = 7", "DELETE FROM Series", "INSERT INTO Series VALUES ('A', 1, 1)",
                     "DELETE FROM Nombres_Imp", "INSERT INTO Nombres_Imp VALUES ('IVA', 1)", "DELETE FROM Tasas_Imp",
                     "INSERT INTO Tasas_Imp VALUES (21, 0, 1, 1)", "UPDATE Proveedores SET Codigo = NULL"});
            ejecuta({"DELETE FROM GralFact"}, QStringLiteral("2026.mdb"));
        }
        ASSERT_EQ(estado().join(' '), antes.join(' '));
    }
}

// A number taken inside a unit of work that is rolled back is given again; one taken inside a
// committed unit is never given again.
TEST_F(UnidadTrabajoTest, UnNumeroDeshechoSeVuelveADar)
{
    auto db = abre();
    for (bool guarda : {false, true, false}) {
        platform::Transaction t(*db);
        EXPECT_EQ(Contadores::Toma_Siguiente(*db, "Fact", "A"), 8);
        EXPECT_TRUE(Contadores::Eleva_Contador(*db, 5, "Fact", "A"));   // never lowers it
        if (guarda) {
            ASSERT_TRUE(t.commit());
            break;
        }
    }
    EXPECT_EQ(Contadores::Toma_Siguiente(*db, "Fact", "A"), 9);
    EXPECT_EQ(filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact'"), QStringList{"9"});
}

// The counters window saves every counter typed, or none.
TEST_F(UnidadTrabajoTest, LosContadoresDeLaVentanaSeGrabanTodosONinguno)
{
    EXPECT_TRUE(Contadores::Actualiza_Contadores({{"Fact", "A", 20}, {"Recibos", "", 3}, {"Alb", "A", 4}}));
    EXPECT_EQ(filas("SELECT Nombre_Form, Contador, Serie FROM Contadores ORDER BY Nombre_Form"),
              (QStringList{"Alb|4|A", "Fact|20|A", "Recibos|3|"}));
    // A counter table that refuses one write keeps every counter as it was.
    ejecuta({"CREATE TRIGGER sinAlb BEFORE UPDATE ON Contadores WHEN NEW.Nombre_Form = 'Alb' "
             "BEGIN SELECT RAISE(ABORT, 'no'); END"});
    EXPECT_FALSE(Contadores::Actualiza_Contadores({{"Fact", "A", 30}, {"Alb", "A", 5}}));
    EXPECT_EQ(filas("SELECT Nombre_Form, Contador FROM Contadores ORDER BY Nombre_Form"),
              (QStringList{"Alb|4", "Fact|20", "Recibos|3"}));
}
