#include "actualiza_support.h"

#include "common/child_process.h"
#include "common/responde_ano.h"
#include "shell/Actualiza.h"

namespace {

const QDate kHoyProcesos(2026, 6, 1);

} // namespace

// Run by the test below in a process of its own: one till's start-up upgrade of the data folder
// it is given.
TEST(ActualizaProcesos, DISABLED_Caja)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_ACTUALIZA_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by VariasCajasArrancanALaVez";
    platform::setDataFolder(carpeta);
    platform::Clock::set(QDateTime(kHoyProcesos, QTime(9, 0)));
    // (asked whether to wait again for a folder another till holds, its user says "Sí": how long
    // the others hold it is the machine's business)
    testing_support::RespondeSi mensajes(QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?"));
    testing_support::tellReady();
    Principal::Actualiza();
    platform::Clock::reset();
}

// Eight tills sharing the folder start together: every seed row is there once, and the
// follow-ups ran once, whole.
TEST_F(ActualizaTest, VariasCajasArrancanALaVez)
{
    hoy(kHoyProcesos);
    Esquema::Tablas vieja = Esquema::Ano_Creacion();
    for (Esquema::Tabla& t : vieja)
        t.columnas.removeIf([](const Esquema::Columna& c) { return c.nombre == QLatin1String("Bloqueo"); });
    creaAno(2026, vieja);
    ejecuta({"INSERT INTO GralFact (Numero, Cliente) VALUES (1, 'ANA')"}, "2026.mdb");

    // The tills start once all of them wait for "Ventas.mdb", held here until then.
    auto ventas = abre();
    ASSERT_TRUE(ventas->beginWrite());
    QProcess cajas[8];
    for (QProcess& caja : cajas) {
        testing_support::startChildTest(caja, "ActualizaProcesos.DISABLED_Caja",
                                        {{"VENDARO_ACTUALIZA_CARPETA", m_carpeta.path()}});
        ASSERT_TRUE(caja.waitForStarted());
    }
    for (QProcess& caja : cajas)
        ASSERT_TRUE(testing_support::waitForLine(caja));
    ASSERT_TRUE(ventas->rollback());
    ventas.reset();
    for (QProcess& caja : cajas) {
        ASSERT_TRUE(caja.waitForFinished(120000));
        EXPECT_TRUE(testing_support::childPassed(caja));
    }

    EXPECT_EQ(filas("SELECT Serie, Defecto FROM Series"), QStringList{"|1"});
    EXPECT_EQ(filas("SELECT Nombre FROM Bancos"), (QStringList{"Caja", "Pendiente"}));
    EXPECT_EQ(filas("SELECT Nombre, Banco FROM FPago"), (QStringList{"Efectivo|Caja", "Pendiente|Pendiente"}));
    EXPECT_EQ(filas("SELECT Nombre_Form FROM Contadores ORDER BY Nombre_Form"),
              (QStringList{"Arts", "Clientes", "Fact", "Movs", "Proveedores", "Vales"}));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Nombres_Imp"), QStringList{"2"});
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Tasas_Imp"), QStringList{"4"});
    EXPECT_EQ(filas("SELECT PVPTickets1 FROM Arts WHERE PVPMon1 IS NOT NULL"), (QStringList{"0.77", "2.53", "11"}));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Proveedores WHERE Codigo IS NULL"), QStringList{"0"});
    EXPECT_EQ(filas("SELECT Bloqueo, TDescAbs, ImpTDescAbs FROM GralFact", "2026.mdb"), QStringList{"0||0"});
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Aperturas", "Cajon.mdb"), QStringList{"0"});
}
