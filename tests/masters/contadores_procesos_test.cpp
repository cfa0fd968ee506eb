#include "masters/Contadores.h"
#include "ventas_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <cstdio>

// Run by the test below in a process of its own: takes invoice numbers of series A from the
// data folder it is given and writes them, one a line, to the file it is given.
TEST(ContadoresProcesos, Tomador)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_TOMADOR_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosCajasTomanNumerosDistintos";
    platform::setProgramFolder(carpeta);
    QFile salida(qEnvironmentVariable("VENDARO_TOMADOR_SALIDA"));
    ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
    std::fputs("listo\n", stderr);
    std::fflush(stderr);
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VENDARO_TOMADOR_CARPETA", m_carpeta.path());
        env.insert("VENDARO_TOMADOR_SALIDA", m_carpeta.file(QStringLiteral("caja%1.txt").arg(i)));
        env.insert("VENDARO_TOMADOR_NUMEROS", "500");
        cajas[i].setProcessEnvironment(env);
        cajas[i].start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ContadoresProcesos.Tomador"});
        ASSERT_TRUE(cajas[i].waitForStarted());
    }
    for (QProcess& caja : cajas) {
        // Qt may write notices to the error channel before the taker's mark.
        caja.setReadChannel(QProcess::StandardError);
        bool listo = false;
        while (!listo && (caja.canReadLine() || caja.state() == QProcess::Running)) {
            if (caja.canReadLine())
                listo = caja.readLine() == "listo\n";
            else
                caja.waitForReadyRead(1000);
        }
        ASSERT_TRUE(listo);
    }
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
