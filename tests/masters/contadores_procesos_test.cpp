#include "masters/Contadores.h"
#include "ventas_fixture.h"

#include <QFile>
#include <QSet>

#include "common/child_process.h"

// Run by the test below in a process of its own: takes invoice numbers of series A from the
// data folder it is given and writes them, one a line, to the file it is given.
TEST(ContadoresProcesos, DISABLED_Tomador)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_TOMADOR_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosCajasTomanNumerosDistintos";
    platform::setDataFolder(carpeta);
    QFile salida(qEnvironmentVariable("VENDARO_TOMADOR_SALIDA"));
    ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
    testing_support::tellReady();
    const int cuantos = qEnvironmentVariableIntValue("VENDARO_TOMADOR_NUMEROS");
    for (int i = 0; i < cuantos; ++i) {
        const auto n = Contadores::Toma_Siguiente("Fact", "A");
        ASSERT_TRUE(n);
        salida.write(QByteArray::number(*n) + '\n');
    }
}

// Two tills taking 500 invoice numbers each from one series never get the same number.
TEST_F(VentasTest, DosCajasTomanNumerosDistintos)
{
    crea({kContadores});
    // Both start taking together: the write lock is held until both are ready.
    auto db = abre();
    ASSERT_TRUE(db->beginWrite());
    QProcess cajas[2];
    for (int i = 0; i < 2; ++i) {
        testing_support::startChildTest(cajas[i], "ContadoresProcesos.DISABLED_Tomador",
                                        {{"VENDARO_TOMADOR_CARPETA", m_carpeta.path()},
                                         {"VENDARO_TOMADOR_SALIDA", m_carpeta.file(QStringLiteral("caja%1.txt").arg(i))},
                                         {"VENDARO_TOMADOR_NUMEROS", "500"}});
        ASSERT_TRUE(cajas[i].waitForStarted());
    }
    for (QProcess& caja : cajas)
        ASSERT_TRUE(testing_support::waitForLine(caja));
    ASSERT_TRUE(db->rollback());
    db.reset();

    QList<int> numeros;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(cajas[i].waitForFinished(300000));
        ASSERT_EQ(cajas[i].exitCode(), 0) << cajas[i].readAllStandardOutput().toStdString();
        QFile f(m_carpeta.file(QStringLiteral("caja%1.txt").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& linea : f.readAll().split('\n'))
            if (!linea.isEmpty())
                numeros << linea.toInt();
    }
    ASSERT_EQ(numeros.size(), 1000);
    EXPECT_EQ(QSet<int>(numeros.begin(), numeros.end()).size(), 1000);
    EXPECT_EQ(*std::max_element(numeros.begin(), numeros.end()), 1000);
    EXPECT_EQ(filas("SELECT Nombre_Form, Contador, Serie FROM Contadores"), QStringList{"Fact|1000|A"});
}
