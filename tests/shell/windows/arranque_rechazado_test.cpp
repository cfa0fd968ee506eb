#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "shell/windows/copia_fondo.h"
#include "arranque_fixture.h"
#include "principal_fixture.h"
#include "shell_fixture.h"

using namespace shell_testing;
using testing_support::TempDataFolder;

namespace {

// Every file of the data folder and its subfolders, by path, with a fingerprint of its bytes.
QMap<QString, QByteArray> huellasCarpeta(const QString& carpeta)
{
    QMap<QString, QByteArray> huellas;
    const QDir raiz(carpeta);
    QStringList pendientes = {carpeta};
    while (!pendientes.isEmpty()) {
        const QDir dir(pendientes.takeFirst());
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (f.isDir()) {
                pendientes << f.filePath();
                continue;
            }
            QFile fichero(f.filePath());
            EXPECT_TRUE(fichero.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
            huellas.insert(raiz.relativeFilePath(f.filePath()), QCryptographicHash::hash(fichero.readAll(), QCryptographicHash::Sha1));
        }
    }
    return huellas;
}

// The files whose bytes changed, gone or new, but the check's own record (it forgets the copy it
// knew of a damaged file: no shop data).
QStringList cambiados(const QMap<QString, QByteArray>& antes, const QMap<QString, QByteArray>& despues)
{
    QStringList distintos;
    for (const QString& f : antes.keys() + despues.keys())
        if (antes.value(f) != despues.value(f) && !distintos.contains(f) && f != QLatin1String(".revision_bases.ini"))
            distintos << f;
    return distintos;
}

// A new shop's first start, its safety copy made, left through its exit.
void primerArranque(TempDataFolder& folder)
{
    platform::MessageScript script;
    Arranque arranque;
    frmBienv::Abre_Acceso();
    ASSERT_TRUE(arranque.principalVisible());
    Principal::Espera_Copia_En_Fondo();
    script.answer(platform::MsgResult::Yes);
    arranque.principal()->close();
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Ventas.001"))));
}

} // namespace

// "Ventas.mdb" emptied or replaced by another program's database, its restore declined: the start
// refuses to enter and leaves every file of the data folder as it found it (no table made in the
// damaged file, no note of the yearly file taken).
TEST(ArranqueRechazado, NoToTheRestoreLeavesTheDataFolderAsItWas)
{
    const struct {
        const char* caso;
        std::function<void(const QString&)> dana;
    } casos[] = {
        {"vacía", [](const QString& r) { testing_support::writeFile(r, QByteArray()); }},
        {"de otro programa",
         [](const QString& r) {
             QFile::remove(r);
             auto db = platform::Database::create(r);
             ASSERT_TRUE(db && db->execute(QStringLiteral("CREATE TABLE Notas (Texto TEXT)")));
             ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Notas VALUES ('receta')")));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        testing_support::writeFile(folder.file(QStringLiteral("asat.ini")), "IVA,21,R.E.,5.2,15");
        Lanzamientos lanzados;
        primerArranque(folder);
        if (testing::Test::HasFatalFailure())
            return;
        c.dana(folder.file(QStringLiteral("Ventas.mdb")));
        const auto antes = huellasCarpeta(folder.path());

        platform::MessageScript script;
        script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
        Arranque arranque;
        frmBienv::Abre_Acceso();
        EXPECT_FALSE(arranque.principalVisible());
        EXPECT_EQ(arranque.terminado, 1);
        ASSERT_EQ(script.texts().size(), 3);
        EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb.")));
        EXPECT_EQ(script.texts()[1], QStringLiteral("El programa puede funcionar indebidamente."));
        EXPECT_TRUE(script.texts()[2].endsWith(QStringLiteral("No es posible entrar en el programa.")));

        const QStringList distintos = cambiados(antes, huellasCarpeta(folder.path()));
        EXPECT_TRUE(distintos.isEmpty()) << distintos.join(u' ').toStdString();
    }
}

// A damaged "Ventas.mdb" whose sellers still read (its articles' table lost), offered at the start:
// its restore declined, or no sound copy to restore it from. The start enters and uses it as it
// is; the session (its background copy and its exit included) neither asks nor tells of it again,
// writes nothing into it and leaves its copies as they were: every file of the data folder stays
// as it was but the check's record.
TEST(ArranqueRechazado, NoToTheRestoreOfAFileWhoseSellersReadWritesNothingIntoIt)
{
    const struct {
        const char* caso;
        bool conCopia;   // its safety copies kept: the restore is offered
        QString aviso;   // how the first message starts
    } casos[] = {
        {"su restauración rechazada", true, QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb. Dicha "
                                                           "base de datos puede ser restaurada")},
        {"sin copia sana", false, QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb. Dicha base de "
                                                 "datos no ha podido ser reconstruida.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        testing_support::writeFile(folder.file(QStringLiteral("asat.ini")), "IVA,21,R.E.,5.2,15");
        Lanzamientos lanzados;
        primerArranque(folder);
        if (testing::Test::HasFatalFailure())
            return;
        if (!c.conCopia)
            for (const char* copia : {"Ventas.001", "Ventas.002"})
                QFile::remove(folder.file(QString::fromLatin1(copia)));
        {
            auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
            ASSERT_TRUE(db && db->execute(QStringLiteral("DROP TABLE Arts")));
        }
        const auto antes = huellasCarpeta(folder.path());
        ASSERT_FALSE(antes.value(QStringLiteral("Ventas.mdb")).isEmpty());

        platform::MessageScript script;
        if (c.conCopia)
            script.answer(platform::MsgResult::No);
        script.acceptNotices();
        {
            Arranque arranque;
            frmBienv::Abre_Acceso();
            EXPECT_TRUE(arranque.principalVisible()) << script.texts().join(u'\n').toStdString();
            // The background copy ends and hands over what it found.
            Principal::Espera_Copia_En_Fondo();
            const QStringList textos = script.texts();
            ASSERT_EQ(textos.size(), c.conCopia ? 2 : 1) << textos.join(u'\n').toStdString();
            EXPECT_TRUE(textos[0].startsWith(c.aviso)) << textos[0].toStdString();
            if (c.conCopia) {
                EXPECT_EQ(textos[1], QStringLiteral("El programa puede funcionar indebidamente."));
            }
            if (!arranque.principal())
                continue;
            script.clear();
            script.answer(platform::MsgResult::Yes);
            arranque.principal()->close();
            EXPECT_EQ(arranque.terminado, 1);
        }
        // The exit only tells that its copy was not made from the damaged file.
        EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("¿Realmente desea salir de la aplicación?"),
                                               QStringLiteral("La base de datos Ventas.mdb se halló deteriorada al empezar y "
                                                              "no se ha restaurado: se conserva la última copia sana "
                                                              "(dll.spa).")}));

        const auto despues = huellasCarpeta(folder.path());
        EXPECT_EQ(despues.value(QStringLiteral("Ventas.mdb")), antes.value(QStringLiteral("Ventas.mdb")));
        const QStringList distintos = cambiados(antes, despues);
        EXPECT_TRUE(distintos.isEmpty()) << distintos.join(u' ').toStdString();
    }
}
