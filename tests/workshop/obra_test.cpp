#include "taller_fixture.h"

#include <QFile>

#include "common/child_process.h"
#include "workshop/Obra.h"

namespace {

Obra::Tarifa tarifaObra(const char* nombre, double pvp1, qint32 id = -1)
{
    Obra::Tarifa t;
    t.ID = id;
    t.Nombre = QString::fromUtf8(nombre);
    t.PVP1Hora = pvp1;
    t.PVP1HoraIva = pvp1 * 1.21;
    t.PVP2Hora = pvp1;
    t.PVP2HoraIva = pvp1 * 1.21;
    return t;
}

class ObraTest : public TallerTest {
protected:
    QStringList tarifas()
    {
        return filas(QStringLiteral("SELECT ID, Nombre, PVP1Hora FROM MObra ORDER BY ID"));
    }
};

} // namespace

// The other three prices from the box left: tax rates 21 and 0, factors 1, 0 and 2.
TEST(ObraPrecios, CuatroPreciosAcompasados)
{
    using Obra::Caja;
    struct Caso {
        Caja caja;
        double valor, k;
        std::optional<double> pvp1, pvp1Iva, pvp2, pvp2Iva;
    };
    const Caso casos[] = {
        {Caja::PVP1, 100, 1, std::nullopt, 121, 100, 121},
        {Caja::PVP1, 12, 1, std::nullopt, 14.52, 12, 14.52},
        {Caja::PVP1, 100, 0, std::nullopt, 121, std::nullopt, std::nullopt},
        {Caja::PVP1Iva, 121, 2, 100, std::nullopt, 50, 60.5},
        {Caja::PVP2, 50, 2, 100, 121, std::nullopt, 60.5},
        {Caja::PVP2Iva, 60.5, 2, 100, 121, 50, std::nullopt},
        {Caja::PVP2Iva, 10, 0, std::nullopt, std::nullopt, 8.26, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.caja) << " " << c.valor << " k " << c.k);
        const Obra::Precios p = Obra::Calcula_Precios(c.caja, c.valor, 21, 0, c.k, 2, 2);
        EXPECT_EQ(p.PVP1, c.pvp1);
        EXPECT_EQ(p.PVP1Iva, c.pvp1Iva);
        EXPECT_EQ(p.PVP2, c.pvp2);
        EXPECT_EQ(p.PVP2Iva, c.pvp2Iva);
    }
}

// New rates number from 1; a name another rate holds (letter case aside) is rewritten only when
// told, under that rate's ID; a rename rewrites the same row; a rate deleted meanwhile is told.
TEST_F(ObraTest, GrabaConLaReglaDelNombre)
{
    auto r = Obra::Graba_Tarifa(tarifaObra("Chapa", 30), false);
    ASSERT_EQ(r.estado, Obra::Resultado_Grabar::Grabado) << r.mensaje.toStdString();
    EXPECT_EQ(r.ID, 1);
    r = Obra::Graba_Tarifa(tarifaObra("chapa", 35), false);
    EXPECT_EQ(r.estado, Obra::Resultado_Grabar::Nombre_Existe);
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(tarifas(), QStringList({"1|Chapa|30"}));
    r = Obra::Graba_Tarifa(tarifaObra("chapa", 35), true);
    EXPECT_EQ(r.estado, Obra::Resultado_Grabar::Grabado);
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(tarifas(), QStringList({"1|chapa|35"}));

    ASSERT_EQ(Obra::Graba_Tarifa(tarifaObra("Pintura", 40), false).ID, 2);
    // Renamed to a free name: the same row.
    EXPECT_EQ(Obra::Graba_Tarifa(tarifaObra("Pintura metalizada", 45, 2), false).estado, Obra::Resultado_Grabar::Grabado);
    // Given the other rate's name and told to overwrite: the other rate is rewritten, this one stays.
    r = Obra::Graba_Tarifa(tarifaObra("CHAPA", 50, 2), true);
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(tarifas(), QStringList({"1|CHAPA|50", "2|Pintura metalizada|45"}));
    // Its own name under its own ID needs no question.
    EXPECT_EQ(Obra::Graba_Tarifa(tarifaObra("chapa", 51, 1), false).estado, Obra::Resultado_Grabar::Grabado);

    EXPECT_EQ(Obra::Graba_Tarifa(tarifaObra("", 1), false).mensaje, "No puede dejarse el nombre en blanco.");
    ejecuta({"DELETE FROM MObra WHERE ID = 2"});
    r = Obra::Graba_Tarifa(tarifaObra("Pintura", 45, 2), false);
    EXPECT_EQ(r.estado, Obra::Resultado_Grabar::Desaparecida);
    EXPECT_EQ(r.mensaje, "Dicha mano de obra ya no existe: se ha eliminado desde otro puesto.");
    EXPECT_EQ(tarifas(), QStringList({"1|chapa|51"}));
}

// Deleting the highest rate gives its ID again; the list finds a text anywhere in a name,
// letter case aside, wildcards taken literally, with the prices of the active currency.
TEST_F(ObraTest, EliminaYBusca)
{
    ejecuta({"INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva, PVP2Hora, PVP2HoraIva) VALUES (1, 'Chapa', 30, 36.3, 5000, 6050)",
             "INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva, PVP2Hora, PVP2HoraIva) VALUES (2, 'Pintura 50%', 40, 48.4, NULL, NULL)",
             "INSERT INTO MObra (ID, Nombre, PVP1Hora) VALUES (3, 'Alineado', 20)",
             "INSERT INTO MObra (ID, Nombre) VALUES (4, NULL)"});
    const auto lista = [](const char* texto, const char* moneda) {
        QStringList l;
        const auto filas = Obra::Busca_Tarifas(QString::fromUtf8(texto), QString::fromLatin1(moneda));
        for (const Obra::Fila_Lista& f : filas.value())
            l << QStringLiteral("%1|%2|%3|%4").arg(f.Nombre, f.PVP.toString(), f.PVPIva.toString()).arg(f.ID);
        return l;
    };
    EXPECT_EQ(lista("", "1"), QStringList({"|||4", "Alineado|20||3", "Chapa|30|36.3|1", "Pintura 50%|40|48.4|2"}));
    EXPECT_EQ(lista("INT", "2"), QStringList({"Pintura 50%|||2"}));
    EXPECT_EQ(lista("a", "2"), QStringList({"Alineado|||3", "Chapa|5000|6050|1", "Pintura 50%|||2"}));
    EXPECT_EQ(lista("0%", "1"), QStringList({"Pintura 50%|40|48.4|2"}));
    EXPECT_EQ(lista("_", "1"), QStringList());
    EXPECT_EQ(Obra::Nombres_Tarifas(), QStringList({"Alineado", "Chapa", "Pintura 50%"}));

    EXPECT_EQ(Obra::Elimina_Tarifa(4), QString());
    EXPECT_EQ(Obra::Graba_Tarifa(tarifaObra("Nueva", 1), false).ID, 4);
}

// Run by the test below in a process of its own: saves 50 new rates named after its mark.
TEST(ObraProcesos, DISABLED_Grabador)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_OBRA_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosPuestosGrabanTarifas";
    platform::setDataFolder(carpeta);
    platform::Database::setBusyTimeout(120000);
    const QString marca = qEnvironmentVariable("VENDARO_OBRA_MARCA");
    testing_support::tellReady();
    for (int i = 0; i < 50; ++i) {
        const auto r = Obra::Graba_Tarifa(tarifaObra(qPrintable(marca + QString::number(i)), i), false);
        ASSERT_EQ(r.estado, Obra::Resultado_Grabar::Grabado) << r.mensaje.toStdString();
    }
}

// Two tills saving 50 new rates each at once: IDs 1 to 100, each once.
TEST_F(ObraTest, DosPuestosGrabanTarifas)
{
    QProcess a, b;
    testing_support::startChildTest(a, "ObraProcesos.DISABLED_Grabador",
                                    {{"VENDARO_OBRA_CARPETA", m_carpeta.path()}, {"VENDARO_OBRA_MARCA", "A"}});
    testing_support::startChildTest(b, "ObraProcesos.DISABLED_Grabador",
                                    {{"VENDARO_OBRA_CARPETA", m_carpeta.path()}, {"VENDARO_OBRA_MARCA", "B"}});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_TRUE(testing_support::childPassed(a));
    EXPECT_TRUE(testing_support::childPassed(b));
    QStringList esperado;
    for (int i = 1; i <= 100; ++i)
        esperado << QString::number(i);
    EXPECT_EQ(filas(QStringLiteral("SELECT ID FROM MObra ORDER BY ID")), esperado);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(DISTINCT Nombre) FROM MObra")), QStringList({"100"}));
}
