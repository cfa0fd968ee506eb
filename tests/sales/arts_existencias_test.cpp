#include "masters/arts_fixture.h"

#include "sales/Arts_Existencias.h"

using namespace testing_support;

namespace {

const QDateTime kMomento(QDate(2026, 3, 5), QTime(9, 7, 30));

} // namespace

// Which row a stock change acts on, and when it does nothing.
TEST_F(ArtsTest, VariaExistenciasCasos)
{
    struct Caso {
        const char* nombre;
        const char* codigo;
        double variacion;
        QStringList esperado;   // CBarras|Existencias|F_Stock of every row
    };
    const Caso casos[] = {
        {"umbral positivo", "A1", 0.00001, {"A1|10|null", "B2|5|null", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"umbral negativo", "A1", -0.00001, {"A1|10|null", "B2|5|null", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"por encima del umbral", "N4", 0.000011,
         {"A1|10|null", "B2|5|null", "P3|7|null", "N4|1.1e-05|20260305090730", "A1|1|null"}},
        {"venta por código, la primera fila", "a1", -2,
         {"A1|8|20260305090730", "B2|5|null", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"por referencia", "REFB", 1.5, {"A1|10|null", "B2|6.5|20260305090730", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"código de uno y referencia de otro", "B2", 1,
         {"A1|10|null", "B2|6|20260305090730", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"particionado", "P3", -1, {"A1|10|null", "B2|5|null", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"sin artículo", "ZZ", -1, {"A1|10|null", "B2|5|null", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"código vacío", "", -1, {"A1|10|null", "B2|5|null", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"código con apóstrofo", "A1' OR '1'='1", -1,
         {"A1|10|null", "B2|5|null", "P3|7|null", "N4|null|null", "A1|1|null"}},
        {"existencias nulas cuentan 0", "N4", 3, {"A1|10|null", "B2|5|null", "P3|7|null", "N4|3|20260305090730", "A1|1|null"}},
    };
    for (const Caso& caso : casos) {
        ejecuta({"DELETE FROM Arts"});
        articulo({{"CBarras", "A1"}, {"Existencias", 10}, {"Referencia", "B2"}});
        articulo({{"CBarras", "B2"}, {"Existencias", 5}, {"Referencia", "REFB"}});
        articulo({{"CBarras", "P3"}, {"Existencias", 7}, {"EsCompuesto", 2}});
        articulo({{"CBarras", "N4"}});
        articulo({{"CBarras", "A1"}, {"Existencias", 1}});
        FixedClock reloj(kMomento);
        Arts::Varia_Existencias(QString::fromUtf8(caso.codigo), caso.variacion);
        EXPECT_EQ(filas("SELECT CBarras, Existencias, F_Stock FROM Arts ORDER BY rowid"), caso.esperado) << caso.nombre;
    }
}

// The increment record, byte for byte; found by its reference, the record names the row's own
// code. Changes too small or of a partitioned article write none.
TEST_F(ArtsTest, VariaExistenciasRegistroOnline)
{
    activaOnline();
    articulo({{"CBarras", "A1"}, {"Existencias", 10}, {"Referencia", "R-1"}});
    articulo({{"CBarras", "P3"}, {"EsCompuesto", 2}});
    {
        FixedClock reloj(kMomento);
        Arts::Varia_Existencias(QStringLiteral("A1"), -2);
        Arts::Varia_Existencias(QStringLiteral("R-1"), 1.5);
        Arts::Varia_Existencias(QStringLiteral("A1"), 0.00001);
        Arts::Varia_Existencias(QStringLiteral("P3"), 4);
        mdOnline::Procesa_Pendientes_Online(true);
    }
    EXPECT_EQ(folderDump(m_carpeta.file(QStringLiteral("online/enviar"))),
              readFile(testData(QStringLiteral("arts_existencias_online.golden")), "<sin fichero>"));
}

// Inside a caller's unit of work: the change is the caller's; rolled back, nothing is left and
// the record is never written.
TEST_F(ArtsTest, VariaExistenciasEnLaUnidadDelLlamador)
{
    activaOnline();
    articulo({{"CBarras", "A1"}, {"Existencias", 10}});
    for (bool confirma : {false, true}) {
        auto db = abre();
        Arts::Pendientes despues;
        {
            platform::Transaction t(*db);
            ASSERT_TRUE(t.ok());
            ASSERT_TRUE(Arts::Varia_Existencias(*db, QStringLiteral("A1"), -1, despues));
            ASSERT_TRUE(Arts::Traspasa_Existencias(*db, QStringLiteral("A1"), -1, QStringLiteral("TraspasoSal"), 3));
            if (confirma) {
                ASSERT_TRUE(t.commit());
                despues.registra();
            }
        }
        EXPECT_EQ(filas("SELECT Existencias FROM Arts"), QStringList{confirma ? "9" : "10"});
        EXPECT_EQ(registrosOnline().size(), confirma ? 1 : 0);
    }
}

// The other shop's side of a transfer.
TEST_F(ArtsTest, TraspasaExistencias)
{
    ejecuta({"INSERT INTO Tiendas (Codigo, Nombre) VALUES (3, 'Centro')",
             "INSERT INTO Tiendas (Codigo, Nombre) VALUES (4, 'Puerto')"});
    articulo({{"CBarras", "A1"}, {"Existencias", 10}});
    articulo({{"CBarras", "P3"}, {"EsCompuesto", 2}});
    struct Paso {
        const char* codigo;
        double variacion;
        const char* tipo;
        qint64 tienda;
    };
    const Paso pasos[] = {
        {"A1", -5, "TraspasoSal", 3},      // first transfer: a new row with 5
        {"A1", -2, "TraspasoSal", 3},      // adds to it
        {"A1", 1, "TraspasoEnt", 4},       // incoming: the source shop's row falls
        {"A1", -5, "Ticket", 3},           // other document types do nothing
        {"A1", -5, "Fact", 3},
        {"A1", -5, "Compras", 3},
        {"A1", -5, "traspasosal", 3},      // the type compares exactly
        {"A1", 0.00001, "TraspasoSal", 3}, // too small
        {"P3", -5, "TraspasoSal", 3},      // partitioned
    };
    for (const Paso& p : pasos)
        Arts::Traspasa_Existencias(QString::fromUtf8(p.codigo), p.variacion, QString::fromUtf8(p.tipo), p.tienda);
    EXPECT_EQ(filas("SELECT CBarras, codTienda, Existencias FROM Tiendas_Stock ORDER BY rowid"),
              (QStringList{"A1|3|7", "A1|4|-1"}));
    // This shop's stock is the other operation's.
    EXPECT_EQ(filas("SELECT Existencias FROM Arts WHERE CBarras = 'A1'"), QStringList{"10"});
}

// An outgoing transfer of 5 saved, then saved again unchanged (its stored lines undone first):
// both shops end where one save left them.
TEST_F(ArtsTest, TraspasoGuardadoDosVeces)
{
    ejecuta({"INSERT INTO Tiendas (Codigo, Nombre) VALUES (3, 'Centro')"});
    articulo({{"CBarras", "A1"}, {"Existencias", 10}});
    auto guarda = [](double variacion) {
        Arts::Varia_Existencias(QStringLiteral("A1"), variacion);
        Arts::Traspasa_Existencias(QStringLiteral("A1"), variacion, QStringLiteral("TraspasoSal"), 3);
    };
    guarda(-5);
    EXPECT_EQ(filas("SELECT Existencias FROM Arts"), QStringList{"5"});
    EXPECT_EQ(filas("SELECT Existencias FROM Tiendas_Stock"), QStringList{"5"});
    guarda(5);
    guarda(-5);
    EXPECT_EQ(filas("SELECT Existencias FROM Arts"), QStringList{"5"});
    EXPECT_EQ(filas("SELECT Existencias FROM Tiendas_Stock"), QStringList{"5"});
}
