#include "importer_fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "common/child_process.h"

namespace {

const char* const kCarpetaImportacion = "VENDARO_IMPORTACION_CARPETA";
constexpr int kFilasProceso = 5000;

} // namespace

// Run by the test below in a process of its own: imports the workbook of its data folder.
TEST(ImportacionProcesos, DISABLED_Importa)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaImportacion);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the import process test";
    platform::setDataFolder(carpeta);
    // The shortest commits: they fall on the same rows at every run.
    platform::Database::setBulkCommitMs(0);
    auto conf = Rorozuz::Lee_Configuracion(carpeta + QStringLiteral("/conf.txt"));
    ASSERT_TRUE(conf.has_value());
    Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("2"), QStringLiteral("Col.1")}, {QStringLiteral("3"), QStringLiteral("Col.2")}});
    const auto r = Rorozuz::Importa_Datos(carpeta + QStringLiteral("/libro.xlsx"), carpeta + QStringLiteral("/Tienda.mdb"),
                                          QStringLiteral("Piezas"), *conf, [](int fila, Rorozuz::Fase fase) {
                                              if (fila == 1 && fase == Rorozuz::Fase::Escribiendo)
                                                  testing_support::tellReady();
                                              return true;
                                          });
    ASSERT_TRUE(r.Hecha);
}

// An import killed at any moment while it writes leaves the table as it was or with the rows of
// its whole commits, in sheet order: never a commit in part.
TEST_F(ImportacionTest, KilledRunLeavesTheTableWholeOrUntouched)
{
    ejecuta(QStringLiteral("INSERT INTO Piezas (Codigo, Nombre, Stock) VALUES (1, 'Pieza 1', 100), (2, 'Pieza 2', 100)"));
    ASSERT_TRUE(platform::writeLines(datos(QStringLiteral("conf.txt")),
                                     bloque("Codigo", "Código", 0, 0, 0, 0) + bloque("Nombre", "Nombre", 1, 0, 1, 1)
                                         + bloque("Stock", "Stock", 2, 1, 0, 0)));
    std::vector<platform::SheetRow> hoja;
    for (int i = 1; i <= kFilasProceso; ++i)
        hoja.push_back({QStringLiteral("Pieza %1").arg(i), 1});
    libro(hoja);
    const QStringList antes {"2|200|3"};
    // The first n rows written: "Pieza 1" and "Pieza 2" updated, the others added and numbered.
    const auto hasta = [](qint64 n) { return QStringList {QStringLiteral("%1|%1|%2").arg(n).arg(n * (n + 1) / 2)}; };
    const QStringList entera = hasta(kFilasProceso);
    static_assert(kFilasProceso % platform::Database::kBulkCommitRows == 0 && kFilasProceso > 2 * platform::Database::kBulkCommitRows);
    const QString resumen = QStringLiteral("SELECT count(*), sum(Stock), sum(Codigo) FROM Piezas");

    // An uncut run gives the span the kills fall in.
    QElapsedTimer reloj;
    reloj.start();
    {
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("ImportacionProcesos.DISABLED_Importa"),
                                        {{kCarpetaImportacion, m_datos.path()}});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        EXPECT_TRUE(testing_support::childPassed(hijo));
    }
    const int duracion = int(reloj.elapsed());
    ASSERT_EQ(filas(resumen), entera);
    ejecuta(QStringLiteral("DELETE FROM Piezas WHERE Codigo > 2"));
    ejecuta(QStringLiteral("UPDATE Piezas SET Stock = 100"));

    int enteras = 0, partes = 0;
    for (int vez = 0; vez < 20; ++vez) {
        SCOPED_TRACE(vez);
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("ImportacionProcesos.DISABLED_Importa"),
                                        {{kCarpetaImportacion, m_datos.path()}});
        ASSERT_TRUE(hijo.waitForStarted());
        ASSERT_TRUE(testing_support::waitForLine(hijo));
        QThread::msleep(QRandomGenerator::global()->bounded(std::max(duracion, 1)));
        ::kill(pid_t(hijo.processId()), SIGKILL);
        ASSERT_TRUE(hijo.waitForFinished(30000));
        const QStringList ahora = filas(resumen);
        if (ahora == antes)
            continue;
        const int escritas = filas(QStringLiteral("SELECT count(*) FROM Piezas")).value(0).toInt();
        ASSERT_EQ(escritas % platform::Database::kBulkCommitRows, 0) << ahora.join(u' ').toStdString();
        ASSERT_EQ(ahora, hasta(escritas));
        ++(ahora == entera ? enteras : partes);
        ejecuta(QStringLiteral("DELETE FROM Piezas WHERE Codigo > 2"));
        ejecuta(QStringLiteral("UPDATE Piezas SET Stock = 100"));
    }
    std::printf("%d of 20 killed runs had ended, %d had written part of the sheet\n", enteras, partes);
}
