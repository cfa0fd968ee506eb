/*
 * Checks how the list of shops is counted, read, validated and saved. Saving replaces the whole
 * table in one piece: a failed insert or a process killed halfway must leave a complete list
 * behind. The failure is forced with a trigger. The kill uses a second process, which runs the
 * disabled test on the same data folder and swaps two lists without end while the parent waits,
 * kills it and reads the table.
 */
#include "tiendas_fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "common/child_process.h"
#include "shops/Tiendas.h"

namespace {

using Tiendas::Tienda;

TEST_F(TiendasTest, NumeroDeTiendas)
{
    EXPECT_EQ(Tiendas::Numero_Tiendas(), 0);
    tiendas({{1, "Centro", 1}, {2, "Norte", 0}});
    // Three rows now exist, but the one with a NULL code is not counted, so the result stays 2.
    ejecuta({"INSERT INTO Tiendas (Codigo, Nombre) VALUES (NULL, 'Sin código')"});
    EXPECT_EQ(Tiendas::Numero_Tiendas(), 2);
    ejecuta({"DROP TABLE Tiendas"});
    EXPECT_EQ(Tiendas::Numero_Tiendas(), 0);
}

TEST_F(TiendasTest, CargaPorCodigoConDosCifras)
{
    // Inserted as 5, 1, 2, 123 and read back in numeric order; codes are padded to two digits, and
    // 123 keeps its three.
    tiendas({{5, "Sur", 0}, {1, "Centro", 0}, {2, "Norte", 1}, {123, "Almacén", 0}});
    const auto l = Tiendas::Lee_Tiendas();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Tiendas, (std::vector<Tienda> {{"01", "Centro"}, {"02", "Norte"}, {"05", "Sur"}, {"123", "Almacén"}}));
    EXPECT_EQ(l->Codigo_Mayor, 123);
    EXPECT_EQ(l->Actual, "Norte");
    ejecuta({"DROP TABLE Tiendas"});
    EXPECT_FALSE(Tiendas::Lee_Tiendas());
}

TEST_F(TiendasTest, ComprobacionDeLaEntrada)
{
    const std::vector<Tienda> filas {{"01", "Centro"}, {"03", "Norte"}, {"05", "Sur"}};
    // The index in `filas` of the row being edited, or -1 for a new shop. Codes compare as
    // numbers, so "3" clashes with "03", and names compare without regard to case.
    struct Caso {
        int editada;
        const char* codigo;
        const char* nombre;
        QString aviso;
    } casos[] = {
        {-1, "06", "Este", ""},
        {-1, "3", "Este", Tiendas::kMsgCodigoEnUso},
        {-1, "07", "NORTE", Tiendas::kMsgCodigoEnUso},
        {-1, "07", "norte", Tiendas::kMsgCodigoEnUso},
        {-1, "x", "Este", Tiendas::kMsgCodigoNoValido},
        {-1, "", "Este", Tiendas::kMsgCodigoNoValido},
        {-1, "1,5", "Este", Tiendas::kMsgCodigoNoValido},
        {-1, "x", "Norte", Tiendas::kMsgCodigoNoValido},   // the code is checked first
        {1, "03", "Norte", ""},                          // its own row does not count
        {1, "3", "norte", ""},
        {1, "01", "Norte", Tiendas::kMsgCodigoEnUso},
        {-1, " 8 ", "L'Hospitalet", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Tiendas::Comprueba_Tienda(filas, c.editada, QString::fromUtf8(c.codigo), QString::fromUtf8(c.nombre)),
                  c.aviso)
            << c.codigo << " " << c.nombre;
}

TEST_F(TiendasTest, GrabaLaListaEnteraConLaTiendaActual)
{
    tiendas({{9, "Vieja", 1}});
    // The old shop 9 disappears, the order given is kept rather than sorted, and "02" is stored as
    // the number 2.
    ASSERT_TRUE(Tiendas::Graba_Tiendas({{"02", "Norte"}, {"1", "L'Hospitalet"}, {"05", "Sur"}}, "L'Hospitalet"));
    EXPECT_EQ(tablaTiendas(), (QStringList {"2|Norte|0", "1|L'Hospitalet|1", "5|Sur|0"}));
    // No exact name: none is this shop.
    ASSERT_TRUE(Tiendas::Graba_Tiendas({{"02", "Norte"}}, "norte"));
    EXPECT_EQ(tablaTiendas(), QStringList {"2|Norte|0"});
    ASSERT_TRUE(Tiendas::Graba_Tiendas({}, QString()));
    EXPECT_EQ(tablaTiendas(), QStringList());
}

TEST_F(TiendasTest, UnFalloDejaLaListaGuardada)
{
    tiendas({{1, "Centro", 1}, {2, "Norte", 0}});
    // Aborts on the second shop, after "Este" has already gone in, so finding the old rows proves
    // that the whole save was undone.
    ejecuta({"CREATE TRIGGER NoSur BEFORE INSERT ON Tiendas WHEN NEW.Nombre = 'Sur' "
             "BEGIN SELECT RAISE(ABORT, 'no'); END"});
    EXPECT_FALSE(Tiendas::Graba_Tiendas({{"03", "Este"}, {"04", "Sur"}}, "Este"));
    EXPECT_EQ(tablaTiendas(), (QStringList {"1|Centro|1", "2|Norte|0"}));
}

// Two lists of 50 shops that differ in every row.
std::vector<Tienda> listaGrabado(int v)
{
    std::vector<Tienda> l;
    // Codes run from 1 to 50 for list 0 and from 101 to 150 for list 1, so a mixture of both would
    // match neither.
    for (int i = 1; i <= 50; ++i)
        l.push_back({QString::number(i + 100 * v), QStringLiteral("Tienda %1-%2").arg(v).arg(i)});
    return l;
}

QStringList filasGrabado(int v)
{
    QStringList r;
    // Only shop 7 ends in "-7", since shop 17 ends in "-17"; exactly one row carries the mark.
    for (const Tienda& t : listaGrabado(v))
        r << QStringLiteral("%1|%2|%3").arg(t.Codigo, t.Nombre).arg(t.Nombre.endsWith(QLatin1String("-7")) ? 1 : 0);
    return r;
}

} // namespace

// The child: saves the two lists one after the other until it is killed.
TEST(TiendasGrabado, DISABLED_GrabaSinFin)
{
    platform::setDataFolder(qEnvironmentVariable("VENDARO_PRUEBA_TIENDAS"));
    ASSERT_TRUE(Tiendas::Graba_Tiendas(listaGrabado(0), "Tienda 0-7"));
    // Sent after one complete save, so the parent finds a whole list however early it kills.
    testing_support::tellReady();
    for (int i = 1;; ++i)
        ASSERT_TRUE(Tiendas::Graba_Tiendas(listaGrabado(i % 2), QStringLiteral("Tienda %1-7").arg(i % 2)));
}

TEST_F(TiendasTest, MatadoAMitadQuedaUnaListaEntera)
{
    for (int vez = 0; vez < 3; ++vez) {
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("TiendasGrabado.DISABLED_GrabaSinFin"),
                                        {{QStringLiteral("VENDARO_PRUEBA_TIENDAS"), m_carpeta.path()}});
        ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardOutput().toStdString();
        // A pause of 20 to 219 ms lets the kill land at a different point of a save each time.
        QThread::msleep(20 + QRandomGenerator::global()->bounded(200));
        hijo.kill();
        hijo.waitForFinished();
        const QStringList guardadas = tablaTiendas();
        EXPECT_TRUE(guardadas == filasGrabado(0) || guardadas == filasGrabado(1)) << guardadas.join('\n').toStdString();
    }
}
