/*
 * Checks that killing a process in the middle of saving a label layout leaves no file of it cut
 * short. The parent test saves two versions of one layout and keeps the bytes of each file as the
 * allowed contents. It then starts the disabled test of this file as a child process that rewrites
 * those files without end, kills it at a random moment and compares what is on disk. Both
 * processes must use the same data folder and layout base "3".
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "labels/ConfEts.h"
#include "platform/files.h"

namespace {

// Two versions of one layout: every field differs between them.
ConfEts::Campos versionGrabado(int v)
{
    ConfEts::Campos c;
    const auto pon = [&c, v](const QStringList& campos) {
        for (const QString& campo : campos)
            c.insert(campo, ConfEts::Es_Marca(campo) ? QString::number(v) : QStringLiteral("%1%2").arg(campo).arg(v));
    };
    pon(ConfEts::Campos_Eti());
    pon(ConfEts::Campos_T());
    pon(ConfEts::Campos_Ref(1));
    pon(ConfEts::Campos_Ref(2));
    pon(ConfEts::Campos_Txt(1));
    pon(ConfEts::Campos_Txt(2));
    pon(ConfEts::Campos_Dbl());
    // Plain fields not starting with t or h become bare numbers, 10 or 11, in place of the name
    // and version text set above.
    for (auto it = c.begin(); it != c.end(); ++it)
        if (!ConfEts::Es_Marca(it.key()) && !it.key().startsWith(u't') && !it.key().startsWith(u'h'))
            it.value() = QString::number(10 + v);
    return c;
}

} // namespace

// The child: saves the two versions one after the other until it is killed.
TEST(ConfEtsGrabado, DISABLED_GrabaSinFin)
{
    platform::setDataFolder(qEnvironmentVariable("VENDARO_PRUEBA_ETIQUETAS"));
    const ConfEts::Ficheros f = ConfEts::Nombres_Ficheros(QStringLiteral("3"));
    ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, versionGrabado(0)));
    // Reported only after one full save, so the parent's delay counts from a child already in its
    // saving loop.
    testing_support::tellReady();
    for (int i = 1;; ++i)
        ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, versionGrabado(i % 2)));
}

TEST(ConfEtsGrabado, MatadoAMitadCadaFicheroQuedaEntero)
{
    testing_support::TempDataFolder d;
    // What each file holds whole, in either version.
    QHash<QString, QSet<QByteArray>> validos;
    for (int v : {0, 1}) {
        ASSERT_TRUE(ConfEts::GrabaEtiqueta(ConfEts::Nombres_Ficheros(QStringLiteral("3")), versionGrabado(v)));
        for (const QString& n : ConfEts::Nombres_Ficheros(QStringLiteral("3")).Todos())
            if (platform::fileExists(d.file(n)))
                validos[n].insert(testing_support::readFile(d.file(n)));
    }
    // Without this count, a layout that wrote fewer files would leave the comparison below with
    // less to check and still pass.
    ASSERT_EQ(validos.size(), 7);
    for (int vez = 0; vez < 3; ++vez) {
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("ConfEtsGrabado.DISABLED_GrabaSinFin"),
                                        {{QStringLiteral("VENDARO_PRUEBA_ETIQUETAS"), d.path()}});
        ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardOutput().toStdString();
        // From 20 to 219 ms, so the kill falls at a different point of the save each round.
        QThread::msleep(20 + QRandomGenerator::global()->bounded(200));
        hijo.kill();
        hijo.waitForFinished();
        // Each file is judged alone: after a kill, some files may hold version 0 and others
        // version 1, and that passes.
        for (auto it = validos.begin(); it != validos.end(); ++it)
            EXPECT_TRUE(it.value().contains(testing_support::readFile(d.file(it.key()))))
                << it.key().toStdString() << " a medias";
    }
}
