/*
 * Exercises the program's start-up against real files and real processes: launching the start-up
 * program and waiting for it, rebuilding "Ventas.mdb" from "dll.spa", and offering a damaged base
 * for restore before the login opens. Two guard classes swap the platform's process-wide starters
 * for the length of a scope, so a guard has to be alive while the call under test runs. Dialog
 * answers are queued in a MessageScript beforehand, and the texts it recorded are checked
 * afterwards. The processes are renamed copies of sleep, since the checks look them up by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QProcess>

#include "common/fixtures.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "foundation/revision_bases.h"
#include "shell/Bienv.h"
#include "shell/Inicio.h"
#include "shell/windows/frmAcceso.h"
#include "shell/windows/frmBienv.h"
#include "shell_fixture.h"

using namespace shell_testing;
using testing_support::TempDataFolder;

namespace {

// Compared whole, line break included, by both tests that restore from "dll.spa", so a change of
// wording in the program has to be repeated here.
const QString kAvisoRestaura = QStringLiteral(
    "No se encuentra la base de datos Ventas.mdb.\r\nSe recuperará de la copia guardada a la salida del programa (dll.spa).");

// What the start-up starts: the program file and whether a stand-in process was started.
class Arrancador {
public:
    explicit Arrancador(std::function<bool(const QString&)> alArrancar)
    {
        // The lambda keeps `this` to reach the list, so the object must stay where it was built
        // until its destructor replaces the starter. A start is recorded before alArrancar
        // decides, so a refused one counts too.
        platform::setProgramStarter([this, alArrancar](const QString& programa, const QStringList&, const QString&) {
            arrancados << programa;
            return alArrancar(programa);
        });
    }
    // Without this the platform would keep a lambda whose `this` points to a destroyed object.
    ~Arrancador() { platform::setProgramStarter({}); }
    QStringList arrancados;
};

// What the start-up starts when it waits for the process: a stand-in started detached, its id
// given back.
class ArrancadorConId {
public:
    explicit ArrancadorConId(std::function<std::optional<qint64>()> alArrancar)
    {
        // The requested program and its arguments are dropped: alArrancar alone decides what runs.
        // The callbacks passed in below refer to locals of the test, which therefore have to be
        // declared before the guard so that they outlive it.
        platform::setProcessStarter([alArrancar](const QString&, const QStringList&, const QString&) { return alArrancar(); });
    }
    ~ArrancadorConId() { platform::setProcessStarter({}); }
};

// A copy of sleep named `nombre` in `folder`.
QString dormilon(testing_support::TempProgramFolder& folder, const QString& nombre)
{
    const QString ruta = folder.file(nombre);
    // QFile::copy does not overwrite, so each name can be used once per folder. A failed copy is
    // reported, but the path is still returned.
    EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), ruta));
    // Adds the owner's execute right to whatever the copy already has; without it the file could
    // not be started.
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ExeOwner);
    return ruta;
}

// The login shown after the start-up lists the sellers of the restored "Ventas.mdb".
void expectLoginListsAna()
{
    QPointer<frmAcceso> login;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmAcceso*>(w); a && a->isVisible())
            login = a;
    // A fatal assertion leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(login);
    EXPECT_EQ(login->findChild<QListWidget*>(QStringLiteral("List1"))->item(0)->text(), QStringLiteral("ANA"));
    // With the attribute off, closing cannot schedule a second deletion, and the delete below ends
    // the window at once. A later call then cannot pick up the login of an earlier case.
    login->setAttribute(Qt::WA_DeleteOnClose, false);
    delete login;
}

} // namespace

TEST(Bienv, WithoutTheStartUpProgramNothingStartsOrWaits)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    // One in the data folder is not the program.
    testing_support::writeFile(folder.file(QStringLiteral("Arranque")));
    // This starter would accept any program, so an empty list shows that it was never asked, not
    // that a start failed.
    Arrancador arrancador([](const QString&) { return true; });
    Bienv::Lanza_Arranque();
    EXPECT_TRUE(arrancador.arrancados.isEmpty());
}

TEST(Bienv, WaitsWhileTheStartUpProgramRuns)
{
    testing_support::TempProgramFolder folder;
    testing_support::writeFile(folder.file(QStringLiteral("Arranque")));
    // The stand-in: a copy of sleep whose name holds the program's, in another letter case.
    const QString nombre = QStringLiteral("ARRANQUE_prueba%1").arg(QCoreApplication::applicationPid());
    const QString programa = dormilon(folder, nombre);
    QStringList arrancados;
    ArrancadorConId arrancador([&]() -> std::optional<qint64> {
        arrancados << programa;
        qint64 pid = 0;
        // The child runs for half a second, long enough that a start-up returning at once would
        // still find it running at the check below. An empty result tells the caller that no
        // process was started.
        if (!QProcess::startDetached(programa, {QStringLiteral("0.5")}, QString(), &pid))
            return std::nullopt;
        return pid;
    });

    Bienv::Lanza_Arranque();
    // Equality with a one-element list also rules out a second start.
    EXPECT_EQ(arrancados, QStringList({programa}));
    EXPECT_FALSE(platform::processRunning(nombre)) << "the start-up waited for it to end";
}

// A program whose name holds the start-up program's and runs on never holds the start: without
// the start-up program there is no wait at all, with it the wait ends after its time.
TEST(Bienv, AStartUpProgramThatRunsOnDoesNotHoldTheStart)
{
    testing_support::TempProgramFolder folder;
    const QString nombre = QStringLiteral("arranque_ajeno%1").arg(QCoreApplication::applicationPid());
    // This local hides the helper of the same name, so the copy and the execute right are done by
    // hand here.
    const QString dormilon = folder.file(nombre);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), dormilon));
    QFile::setPermissions(dormilon, QFile::permissions(dormilon) | QFile::ExeOwner);
    QProcess ajeno;
    ajeno.start(dormilon, {QStringLiteral("60")});
    ASSERT_TRUE(ajeno.waitForStarted());
    // The order matters: the second pass writes the program file into the shared folder and it
    // stays there, so the pass without it has to come first.
    for (const bool conPrograma : {false, true}) {
        SCOPED_TRACE(conPrograma ? "with the start-up program" : "without it");
        if (conPrograma)
            testing_support::writeFile(folder.file(QStringLiteral("Arranque")));
        Arrancador arrancador([](const QString&) { return true; });
        // The bound is in milliseconds. At 200 it is far below the sleeper's 60 seconds, so the
        // sleeper must still be running when the call returns, in both passes.
        Bienv::Lanza_Arranque(200);
        EXPECT_EQ(arrancador.arrancados.size(), conPrograma ? 1 : 0);
        EXPECT_TRUE(platform::processRunning(nombre)) << "the start waited for it to end";
    }
    // The sleeper would otherwise run on for the rest of its minute; waiting after the kill lets
    // QProcess collect it before it is destroyed.
    ajeno.kill();
    ajeno.waitForFinished();
}

// Only the process the start started is waited for: another one whose name holds the start-up
// program's, running on, does not hold the start until the wait's bound.
TEST(Bienv, WaitsOnlyForTheProcessItStarted)
{
    testing_support::TempProgramFolder folder;
    testing_support::writeFile(folder.file(QStringLiteral("Arranque")));
    // Both names contain the program's name when letter case is ignored, so a wait that matched by
    // name would catch this process as well as the right one.
    const QString ajenoNombre = QStringLiteral("arranque_otro%1").arg(QCoreApplication::applicationPid());
    const QString propioNombre = QStringLiteral("Arranque_propio%1").arg(QCoreApplication::applicationPid());
    QProcess ajeno;
    ajeno.start(dormilon(folder, ajenoNombre), {QStringLiteral("60")});
    ASSERT_TRUE(ajeno.waitForStarted());
    const QString propio = dormilon(folder, propioNombre);
    ArrancadorConId arrancador([&]() -> std::optional<qint64> {
        qint64 pid = 0;
        if (!QProcess::startDetached(propio, {QStringLiteral("0.3")}, QString(), &pid))
            return std::nullopt;
        return pid;
    });

    // The three times are spaced to tell the outcomes apart: the own process ends after 0.3 s, the
    // bound is 30 s and the other process lasts 60 s. Waiting for the other one would use up the
    // whole bound and fail the elapsed check.
    const int cota = 30000;
    QElapsedTimer espera;
    espera.start();
    Bienv::Lanza_Arranque(cota);
    EXPECT_LT(espera.elapsed(), cota) << "it waited for the other process";
    EXPECT_FALSE(platform::processRunning(propioNombre)) << "the start-up waited for its own to end";
    EXPECT_TRUE(platform::processRunning(ajenoNombre));
    ajeno.kill();
    ajeno.waitForFinished();
}

TEST(Bienv, MissingVentasIsRestoredFromTheExitCopyAfterTelling)
{
    TempDataFolder folder;
    {
        // The inner block ends this handle's life before the start-up works with the file.
        auto db = platform::Database::create(folder.file(QStringLiteral("dll.spa")));
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Vendedores (Nombre VARCHAR(50), Perfil VARCHAR(30), Password VARCHAR(30))")));
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores (Nombre) VALUES ('ANA')")));
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Arts (CBarras VARCHAR(50))")));
    }
    EnlacesPrueba enlaces;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    Arrancador arrancador([](const QString&) { return true; });
    frmBienv::Arranca();

    // Fatal, because the next lines index the first message.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, kAvisoRestaura);
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Information);
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nombre FROM Vendedores")).toString(), QStringLiteral("ANA"));
    // The restore has to copy the file, not move it: the exit copy remains for another time.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("dll.spa"))));

    // The login follows with the restored sellers.
    expectLoginListsAna();
}

TEST(Bienv, RestoreOnlyWhenNeededAndTellsAFailure)
{
    // `restaurada` is the expected return value, which is also true where nothing was restored:
    // with "Ventas.mdb" present, or with neither file there. Only a copy that cannot be used gives
    // false.
    const struct {
        const char* caso;
        bool ventas;
        const char* copia;   // content of dll.spa (nullptr: none)
        QStringList mensajes;
        bool restaurada;
    } casos[] = {
        {"Ventas present", true, "no es una base", {}, true},
        {"both missing", false, nullptr, {}, true},
        {"copy is no database", false, "no es una base",
         {kAvisoRestaura, QStringLiteral("No se pudo recuperar Ventas.mdb de la copia dll.spa.")}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        // "propia" is no valid database either, yet the case expects true and no message: here the
        // file's presence is enough, and its content must come through untouched.
        if (c.ventas)
            testing_support::writeFile(folder.file(QStringLiteral("Ventas.mdb")), "propia");
        if (c.copia)
            testing_support::writeFile(folder.file(QStringLiteral("dll.spa")), c.copia);
        platform::MessageScript script;
        // One answer is queued for each expected message, none for the silent cases.
        for (qsizetype i = 0; i < c.mensajes.size(); ++i)
            script.answer(platform::MsgResult::Ok);
        EXPECT_EQ(Bienv::Restaura_Ventas(), c.restaurada);
        QStringList primeras;
        // A failure text is cut at its first carriage return, so only its opening line is
        // compared. The notice begins with "No se encuentra", does not match the prefix and is
        // compared whole.
        for (const QString& t : script.texts())
            primeras << (t.startsWith(QStringLiteral("No se pudo")) ? t.section(u'\r', 0, 0) : t);
        EXPECT_EQ(primeras, c.mensajes);
        if (c.ventas) {
            QFile f(folder.file(QStringLiteral("Ventas.mdb")));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("propia"));
        } else {
            // Also covers the failed restore: no unusable "Ventas.mdb" may be left behind.
            EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Ventas.mdb"))));
        }
    }
}

// "Ventas.mdb" damaged, emptied or gone beside its sound copy: the restore is offered before the
// login reads the sellers, and after Yes the login lists them.
TEST(Bienv, DamagedVentasIsOfferedForRestoreBeforeTheLogin)
{
    // Each case ruins the file in its own way: 4500 bytes of plain text (15 characters repeated
    // 300 times), zero bytes, or no file at all.
    const struct {
        const char* caso;
        std::function<void(const QString&)> dana;
    } casos[] = {
        {"basura", [](const QString& r) { testing_support::writeFile(r, QByteArray("no es una base ").repeated(300)); }},
        {"vacia", [](const QString& r) { testing_support::writeFile(r, QByteArray()); }},
        {"ausente", [](const QString& r) { QFile::remove(r); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        const QString ventas = folder.file(QStringLiteral("Ventas.mdb"));
        {
            platform::MessageScript sinMensajes;
            ASSERT_TRUE(Bienv::Prepara_Bases([] { return false; }));
            ASSERT_TRUE(Bienv::Toma_Copia_Pendiente());
            EXPECT_TRUE(Principal::Copia_Bases_Cambiadas().isEmpty());
            ASSERT_TRUE(platform::Database::open(ventas)->execute(
                QStringLiteral("INSERT INTO Vendedores (Nombre) VALUES ('ANA')")));
            // The second round of preparing and copying comes after the insert, so that
            // "Ventas.001" holds ANA. The damaged file cannot supply her, so seeing her in the
            // login proves the restore.
            ASSERT_TRUE(Bienv::Prepara_Bases([] { return false; }));
            EXPECT_TRUE(Principal::Copia_Bases_Cambiadas().isEmpty());
        }
        // Taken before the damage, to show later that the restore leaves the copy byte for byte as
        // it was.
        const QByteArray copia = testing_support::readFile(folder.file(QStringLiteral("Ventas.001")));
        c.dana(ventas);

        EnlacesPrueba enlaces;
        platform::MessageScript script;
        script.answer(platform::MsgResult::Yes);
        // Other test programs running at the same time are no other instance of this one.
        const auto otra = std::exchange(Principal::Entorno().otraInstancia, [] { return false; });
        frmBienv::Abre_Acceso();
        // Put back before the assertions, because a fatal one returns from the test and would
        // leave the replacement in place for those that follow.
        Principal::Entorno().otraInstancia = otra;
        ASSERT_EQ(script.shown().size(), 1u);
        // A missing file is offered as missing.
        EXPECT_TRUE(script.shown()[0].text.startsWith(
            QString::fromLatin1(c.caso) == QLatin1String("ausente")
                ? QStringLiteral("No se encuentra la base de datos: Ventas.mdb. Dicha base de datos puede ser restaurada")
                : QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb. Dicha base de datos puede ser restaurada")));
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("Ventas.001"))), copia);

        expectLoginListsAna();
    }
}
