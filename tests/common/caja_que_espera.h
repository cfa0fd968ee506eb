#pragma once
// A till that comes to wait for "Ventas.mdb" while an import writes: its sale in a thread of its
// own, started from the import's progress; the import goes on once the wait shows.
#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <chrono>
#include <thread>

#include "platform/database.h"
#include "platform/database_waits.h"

namespace testing_support {

// The import's units of work and the till's busy time made ten minutes long while it lives: only
// a till seen waiting ends a unit early.
class UnidadesLargas {
public:
    UnidadesLargas()
        : m_ms(platform::Database::bulkCommitMs())
        , m_espera(platform::Database::busyTimeout())
    {
        platform::Database::setBulkCommitMs(600000);
        platform::Database::setBusyTimeout(600000);
    }
    ~UnidadesLargas()
    {
        platform::Database::setBulkCommitMs(m_ms);
        platform::Database::setBusyTimeout(m_espera);
    }
    UnidadesLargas(const UnidadesLargas&) = delete;
    UnidadesLargas& operator=(const UnidadesLargas&) = delete;

private:
    int m_ms;
    int m_espera;
};

class CajaQueEspera {
public:
    ~CajaQueEspera() { termina(); }
    // Sells an article "CAJA" into `ventas` from another thread; returns once that till is seen
    // waiting (a minute at most).
    void vende(const QString& ventas)
    {
        m_caja = std::thread([this, ventas] {
            auto db = platform::Database::open(ventas);
            vendida = db && db->beginWrite()
                      && db->execute(QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto) "
                                                    "SELECT coalesce(max(cint), 0) + 1, 'CAJA', 'Venta' FROM Arts"))
                      && db->commit();
        });
        QDeadlineTimer limite(std::chrono::minutes(1));
        while (!(esperaVista = platform::tillsWaitForDataFolder()) && !limite.hasExpired())
            QThread::msleep(1);
    }
    void termina()
    {
        if (m_caja.joinable())
            m_caja.join();
    }
    bool vendida = false;
    bool esperaVista = false;

private:
    std::thread m_caja;
};

} // namespace testing_support
