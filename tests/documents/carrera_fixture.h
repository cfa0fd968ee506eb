#pragma once
// Two processes doing the same save at the same moment: the parent holds the write lock of
// "Ventas.mdb" while both children start, and lets them go together once both are ready.
#include <QDir>
#include <QHash>
#include <QProcess>
#include <memory>
#include <optional>
#include <vector>

#include "common/child_process.h"
#include "common/golden.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/files.h"

namespace carrera {

// In a child: the data folder the parent named in `variable`, the tests' day, a long wait for
// the other process's lock and no profile. Inactive (the test skips) when run on its own.
class Hijo {
public:
    explicit Hijo(const char* variable)
        : m_carpeta(qEnvironmentVariable(variable))
    {
        if (m_carpeta.isEmpty())
            return;
        platform::setDataFolder(m_carpeta);
        m_reloj.emplace(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
        platform::Database::setBusyTimeout(60000);
        Basico::Perfil_Actual.clear();
    }
    bool activo() const { return !m_carpeta.isEmpty(); }
    // Tells the parent this side is ready, just before the save.
    static void listo() { testing_support::tellReady(); }
    // The outcome line the parent reads: `exito` when saved, else the message.
    static void cuenta(bool ok, const QString& error, const char* exito)
    {
        std::printf("%s\n", ok ? exito : qPrintable(error));
        std::fflush(stdout);
    }

private:
    QString m_carpeta;
    std::optional<testing_support::FixedClock> m_reloj;
};

// In the parent: runs the child test `test` in one process per environment of `entornos`, let go
// together on the data folder `carpeta`, waiting `espera` ms for each to end: what each wrote on
// its standard output, in the order of `entornos`. Each child must pass.
inline std::vector<QByteArray> Varios_A_La_Vez(const QString& carpeta, const char* test,
                                               const std::vector<QHash<QString, QString>>& entornos, int espera = 120000)
{
    std::vector<QByteArray> salidas;
    auto db = platform::Database::open(QDir(carpeta).filePath(QStringLiteral("Ventas.mdb")));
    if (!db || !db->beginWrite()) {
        ADD_FAILURE() << "Ventas.mdb cannot be locked";
        return salidas;
    }
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const auto& entorno : entornos) {
        procesos.push_back(std::make_unique<QProcess>());
        testing_support::startChildTest(*procesos.back(), QString::fromLatin1(test), entorno);
        EXPECT_TRUE(procesos.back()->waitForStarted());
    }
    for (auto& p : procesos)
        EXPECT_TRUE(testing_support::waitForLine(*p));
    EXPECT_TRUE(db->rollback());
    db.reset();
    for (auto& p : procesos) {
        EXPECT_TRUE(p->waitForFinished(espera));
        salidas.push_back(p->readAllStandardOutput());
        EXPECT_TRUE(testing_support::childPassed(*p, salidas.back()));
    }
    return salidas;
}

// The same for two processes with one environment.
inline std::vector<QByteArray> Dos_A_La_Vez(const QString& carpeta, const char* test, const QHash<QString, QString>& entorno,
                                            int espera = 120000)
{
    return Varios_A_La_Vez(carpeta, test, {entorno, entorno}, espera);
}

// The same for a save both children try (the data folder passed in `variable`): each one's
// outcome, sorted: `exito` when it saved, `aviso` when it was told `mensaje`, else what it wrote.
inline QStringList A_La_Vez(const QString& carpeta, const char* variable, const char* test, const char* exito,
                            const char* mensaje, const char* aviso)
{
    QStringList resultados;
    for (const QByteArray& salida : Dos_A_La_Vez(carpeta, test, {{QString::fromLatin1(variable), carpeta}}))
        resultados << (salida.contains(exito)     ? QString::fromLatin1(exito)
                       : salida.contains(mensaje) ? QString::fromLatin1(aviso)
                                                  : QString::fromUtf8(salida));
    resultados.sort();
    return resultados;
}

} // namespace carrera
