#include "masters/Contadores.h"
#include "ventas_fixture.h"

#include <QFile>
#include <QSet>

#include "common/child_process.h"

namespace {

// How a till takes its numbers: alone (each number its own unit of work), or inside the save of
// an invoice, a larger unit of work that also writes the invoice's header into the yearly file.
// In the larger units, every fourth one is rolled back after taking its number.
const char* const kSolo = "solo";
const char* const kEnFactura = "factura";

} // namespace

// Run by the test below in a process of its own: takes invoice numbers of series A from the
// data folder it is given and writes those it keeps, one a line, to the file it is given.
TEST(ContadoresProcesos, DISABLED_Tomador)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_TOMADOR_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosCajasTomanNumerosDistintos";
    platform::setDataFolder(carpeta);
    QFile salida(qEnvironmentVariable("VENDARO_TOMADOR_SALIDA"));
    ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
    const bool enFactura = qEnvironmentVariable("VENDARO_TOMADOR_MODO") == QLatin1String(kEnFactura);
    // Two tills taking numbers back to back on a loaded machine may wait longer than the usual
    // few seconds for each other: the test is about distinct numbers, not about the question.
    platform::Database::setBusyTimeout(120000);
    auto db = platform::Database::open(carpeta + "/Ventas.mdb");
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->attach(carpeta + "/2026.mdb", "ano"));
    testing_support::tellReady();
    const int cuantos = qEnvironmentVariableIntValue("VENDARO_TOMADOR_NUMEROS");
    for (int guardados = 0, intento = 0; guardados < cuantos; ++intento) {
        if (!enFactura) {
            const auto n = Contadores::Toma_Siguiente("Fact", "A");
            ASSERT_TRUE(n);
            salida.write(QByteArray::number(*n) + '\n');
            ++guardados;
            continue;
        }
        platform::Transaction factura(*db);
        ASSERT_TRUE(factura.ok()) << db->lastError().toStdString();
        const auto n = Contadores::Toma_Siguiente(*db, "Fact", "A");
        ASSERT_TRUE(n) << db->lastError().toStdString();
        ASSERT_TRUE(db->execute("INSERT INTO GralFact (Numero, Serie) VALUES (?, 'A')", {*n}));
        if (intento % 4 == 3)
            continue;   // the invoice is abandoned: its number goes back
        ASSERT_TRUE(factura.commit()) << db->lastError().toStdString();
        salida.write(QByteArray::number(*n) + '\n');
        ++guardados;
    }
}

// Two tills taking 500 invoice numbers each from one series never get the same number, whether
// each number is taken alone or inside the save of an invoice; the numbers of abandoned invoices
// are given again, so the run has no gap.
TEST_F(VentasTest, DosCajasTomanNumerosDistintos)
{
    crea({"CREATE TABLE GralFact (Numero LONG, Serie VARCHAR(30))"}, QStringLiteral("2026.mdb"));
    for (const char* modo : {kSolo, kEnFactura}) {
        SCOPED_TRACE(modo);
        crea({kContadores});
        // Both start taking together: the write lock is held until both are ready.
        auto db = abre();
        ASSERT_TRUE(db->beginWrite());
        QProcess cajas[2];
        for (int i = 0; i < 2; ++i) {
            testing_support::startChildTest(cajas[i], "ContadoresProcesos.DISABLED_Tomador",
                                            {{"VENDARO_TOMADOR_CARPETA", m_carpeta.path()},
                                             {"VENDARO_TOMADOR_SALIDA", m_carpeta.file(QStringLiteral("caja%1.txt").arg(i))},
                                             {"VENDARO_TOMADOR_MODO", modo},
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
            ASSERT_TRUE(testing_support::childPassed(cajas[i]));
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
        if (QLatin1String(modo) == QLatin1String(kEnFactura))
            EXPECT_EQ(filas("SELECT count(DISTINCT Numero), max(Numero), count(*) FROM GralFact", "2026.mdb"),
                      QStringList{"1000|1000|1000"});
        ASSERT_TRUE(QFile::remove(m_carpeta.file("Ventas.mdb")));
    }
}
