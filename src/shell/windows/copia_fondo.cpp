/*
 * Runs the database copies in one low-priority thread and hands the result back to the main
 * thread. The two sides share a Copia: the main thread sets its stop flag, and the worker fills
 * its list, which is read after the thread has finished.
 */
#include "shell/windows/copia_fondo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

#include "foundation/revision_bases.h"
#include "shell/windows/escritorio.h"

namespace Principal {

namespace {

struct Copia {
    std::atomic<bool> detener{false};
    QStringList deterioradas;
};

QPointer<QThread> g_hilo;
std::shared_ptr<Copia> g_copia;

} // namespace

void Copia_Bases_En_Fondo()
{
    // A finished thread that still awaits deletion does not block a new copy.
    if (g_hilo && !g_hilo->isFinished())
        return;
    auto copia = std::make_shared<Copia>();
    QThread* hilo = QThread::create([copia] {
        copia->deterioradas = Copia_Bases_Cambiadas([copia] { return copia->detener.load(); });
    });
    g_hilo = hilo;
    g_copia = copia;
    // With the application object as context, this runs queued on the main thread. That is why the
    // waiting functions deliver its posted calls after wait(); otherwise the offers would be left
    // for the event loop.
    QObject::connect(hilo, &QThread::finished, QCoreApplication::instance(), [hilo, copia] {
        hilo->deleteLater();
        Devuelve_Memoria_En_Reposo();
        if (copia->detener)
            return;
        for (const QString& nombre : copia->deterioradas)
            Ofrece_Restaurar(nombre);
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, hilo, [] { Detiene_Copia_En_Fondo(); });
    hilo->start(QThread::LowPriority);
}

void Espera_Copia_En_Fondo()
{
    if (QThread* hilo = g_hilo) {
        hilo->wait();
        // Only the end of the copy: the main window's own posted events stay queued.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    }
}

void Detiene_Copia_En_Fondo()
{
    if (QThread* hilo = g_hilo) {
        // Set before waiting, so the queued end of the copy also sees it and drops its offers.
        if (g_copia)
            g_copia->detener = true;
        hilo->wait();
        // Only the end of the copy: the main window's own posted events stay queued.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    }
}

} // namespace Principal
