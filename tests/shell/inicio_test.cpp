/*
 * Runs the load step of the main window without a window and checks what it does, in which order
 * and where it stops. A recorder stands in for the window's own work and notes each step, while a
 * scripted message backend answers the notices and, where needed, a false program starter notes
 * what would be run. Results also come back through globals of Basico and Principal, so tests
 * preset these to values the load must change or leave alone. Each case works in a temporary data
 * folder of its own.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/log_capture.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "shell/Bienv.h"
#include "shell/Inicio.h"
#include "shell_fixture.h"

using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

const QString kAvisoPantalla = QStringLiteral("Se recomienda una resolución mínima de 800x600");

// Records each program started with its arguments instead of starting it.
class Programas {
public:
    Programas()
    {
        // Program and arguments are joined with a bar so that the splitting of a command line can
        // be compared as one text: mi_prog -x "dos palabras" becomes "mi_prog|-x|dos palabras".
        // Returning true tells the caller that the start succeeded.
        platform::setProgramStarter([this](const QString& programa, const QStringList& argumentos, const QString&) {
            arrancados << (QStringList{programa} + argumentos).join(u'|');
            return true;
        });
    }
    // The installed starter captures this object, so it has to be replaced before the object goes.
    ~Programas() { platform::setProgramStarter({}); }
    QStringList arrancados;
};

// The load step with the window's work recorded; the previous-instance test fixed.
struct Carga {
    QStringList pasos;
    bool passwordCorrecto = true;
    bool otraInstancia = false;

    Principal::Resultado_Carga ejecuta(int ancho)
    {
        // The answer is read from the member when the load asks for it, so a test can change it up
        // to the call of ejecuta.
        Principal::Entorno().otraInstancia = [this] { return otraInstancia; };
        Principal::Pasos_Ventana v;
        v.Disposicion_Menus = [this](bool botones) {
            pasos << (botones ? QStringLiteral("Botones") : QStringLiteral("Clasico"));
        };
        v.Pide_Password = [this] {
            pasos << QStringLiteral("Password");
            // A false here makes the load end with Password_Rechazado before the printers and the
            // options.
            return passwordCorrecto;
        };
        v.Carga_Impresoras = [this] { pasos << QStringLiteral("Impresoras"); };
        v.Muestra_Opciones = [this] { pasos << QStringLiteral("Opciones"); };
        const auto r = Principal::Carga_Principal(ancho, v);
        // The environment is shared by the whole program and its callback captures this object;
        // resetting it keeps a later test from calling into a finished one.
        Principal::Entorno() = {};
        return r;
    }
};

// The order of a load that runs to its end. The first entry is the classic menu even on a wide
// screen, because the tests using this list store no choice of layout.
const QStringList kPasosCompletos = {"Clasico", "Password", "Impresoras", "Opciones"};

} // namespace

TEST(CargaPrincipal, ScreenWidthDecidesAdviceAndMenuLayout)
{
    // Both limits are tried on each side: 799 brings the advice and 800 does not, while a stored 1
    // gives the large buttons at 1024 but not at 1023.
    const struct {
        int ancho;
        const char* diseno;   // "conf_diseno.ini" (nullptr: none)
        bool aviso;
        const char* disposicion;
    } casos[] = {
        {799, nullptr, true, "Clasico"},
        {800, nullptr, false, "Clasico"},
        {1023, "1", false, "Clasico"},   // too narrow for large buttons whatever is stored
        {1024, "1", false, "Botones"},
        {1024, " 1 ", false, "Botones"},
        {1024, "0", false, "Clasico"},
        {1024, nullptr, false, "Clasico"},   // no choice stored
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        TempDataFolder folder;
        if (c.diseno)
            writeFile(folder.file(QStringLiteral("conf_diseno.ini")), c.diseno);
        platform::MessageScript script;
        // The answer has to be queued before the load, which shows the notice while it runs.
        if (c.aviso)
            script.answer(platform::MsgResult::Ok);
        Carga carga;
        EXPECT_EQ(carga.ejecuta(c.ancho), Principal::Resultado_Carga::Cargada);
        // Only the first step matters here; value(0) gives an empty text when nothing was
        // recorded, so the check fails without reading past the end.
        EXPECT_EQ(carga.pasos.value(0), QString::fromLatin1(c.disposicion));
        if (c.aviso) {
            // This has to stop the test on failure, because the lines below index the first
            // message.
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].text, kAvisoPantalla);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
            EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
            EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::Ok);
        } else {
            EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'\n').toStdString();
        }
    }
}

TEST(CargaPrincipal, NewFolderGetsItsDatabasesAndEveryStep)
{
    TempDataFolder folder;
    Basico::Prepara_Instalacion();   // as the start-up does before the login
    // The year's database takes its name from the current date, so a fixed clock in 2016 makes the
    // expected file "2016.mdb" whatever the day of the run.
    platform::Clock::set(QDateTime(QDate(2016, 3, 3), QTime(9, 5)));
    platform::MessageScript script;
    // Both globals start from values the load must replace, 0 with 3 and false with true;
    // otherwise a value left by an earlier test could pass for the load's work.
    Basico::Factor_Impresion = 0;
    Principal::Mostrar_Fondo = false;
    Carga carga;
    EXPECT_EQ(carga.ejecuta(1280), Principal::Resultado_Carga::Cargada);
    platform::Clock::reset();

    EXPECT_EQ(carga.pasos, kPasosCompletos);
    for (const char* nombre : {"2016.mdb", "CPostal.mdb", "Aparatos.mdb"})
        EXPECT_TRUE(QFile::exists(folder.file(QString::fromLatin1(nombre)))) << nombre;
    EXPECT_EQ(Basico::Factor_Impresion, 3);
    EXPECT_TRUE(Principal::Mostrar_Fondo);
    EXPECT_TRUE(Basico::Password_Correcto);
    EXPECT_TRUE(script.shown().empty());
    // Puts the shared flag back, since it would outlive this test.
    Principal::Mostrar_Fondo = false;
}

// What the login needs is checked before it; the copies are left due for after the main
// window shows (never by the main window's load), and only without another instance.
TEST(CargaPrincipal, DatabaseCheckOnlyWithoutAnotherInstance)
{
    for (const bool otra : {false, true}) {
        SCOPED_TRACE(otra);
        TempDataFolder folder;
        platform::MessageScript script;
        // Preparing the databases succeeds in both cases: another instance only decides whether
        // copies are left due.
        EXPECT_TRUE(Bienv::Prepara_Bases([otra] { return otra; }));
        EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Ventas.mdb"))));
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Ventas.001"))));
        // The copy is due exactly when no other instance runs: otra false gives true, otra true
        // gives false.
        EXPECT_EQ(Bienv::Toma_Copia_Pendiente(), !otra);
        Carga carga;
        // The recorder's otraInstancia stays false in both passes, so even a load that sees no
        // other instance must leave "Ventas.001" unmade.
        carga.ejecuta(1280);
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Ventas.001"))));
        EXPECT_EQ(carga.pasos, kPasosCompletos);
        EXPECT_TRUE(script.shown().empty());
    }
}

TEST(CargaPrincipal, UpdateMarkerStopsBeforeAnyDatabaseIsTouched)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder instalacion;
    shell_testing::creaVentas(folder, {});
    // The marker is looked for in the program folder, not in the data folder. The file named by
    // "Ejecuta.ini" is created as well, because a missing program would not be started and the
    // order of the two could not be seen.
    writeFile(instalacion.file(QStringLiteral("vendaro.NEW")));
    writeFile(instalacion.file(QStringLiteral("Ejecuta.ini")), "inicio");
    writeFile(instalacion.file(QStringLiteral("inicio")));
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    Programas programas;
    Carga carga;
    EXPECT_EQ(carga.ejecuta(1280), Principal::Resultado_Carga::Actualizacion_Pendiente);

    // What comes before the marker has run; nothing after it.
    EXPECT_EQ(carga.pasos, QStringList({"Clasico"}));
    // The start program has already run when the marker stops the load, so it comes before the
    // marker check.
    EXPECT_EQ(programas.arrancados, QStringList({instalacion.file(QStringLiteral("inicio"))}));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("Se está instalando una actualización del programa (existe el fichero %1).\r\n"
                             "El programa no se iniciará hasta que termine la actualización.")
                  .arg(instalacion.file(QStringLiteral("vendaro.NEW"))));
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
    // Had the load gone on, the year's database and the other files of a new folder would be
    // listed beside "Ventas.mdb".
    QStringList ficheros = QDir(folder.path()).entryList(QDir::Files);
    ficheros.sort(Qt::CaseInsensitive);
    EXPECT_EQ(ficheros.join(u' ').toStdString(), "Ventas.mdb");
}

TEST(CargaPrincipal, RefusedPasswordStopsTheRestOfTheLoad)
{
    TempDataFolder folder;
    // The print factor is set to 3 only after the password is accepted, so a refusal must leave
    // this 0 untouched.
    Basico::Factor_Impresion = 0;
    Carga carga;
    carga.passwordCorrecto = false;
    EXPECT_EQ(carga.ejecuta(1280), Principal::Resultado_Carga::Password_Rechazado);
    EXPECT_EQ(carga.pasos, QStringList({"Clasico", "Password"}));
    EXPECT_FALSE(Basico::Password_Correcto);
    EXPECT_EQ(Basico::Factor_Impresion, 0);
}

TEST(CargaPrincipal, ProgramsRunAtStartAndSynchroniser)
{
    // "%DATOS%" stands for the data folder.
    const struct {
        const char* caso;
        const char* ejecuta;       // "Ejecuta.ini" of the program folder (nullptr: none)
        const char* enDatos;       // "Ejecuta.ini" of the data folder (nullptr: none)
        bool sincronizador;
        QStringList esperados;     // relative to the program folder, then arguments
        QStringList log;
        const char* aviso = nullptr;   // the refusal told to the user
    } casos[] = {
        {"nothing stored or present", nullptr, nullptr, false, {}, {}},
        {"empty setting", "", nullptr, false, {}, {}},
        {"program missing", "no_esta -x", nullptr, false, {},
         {"No se inicia la orden de Ejecuta.ini: no se encuentra el programa no_esta."}},
        {"stored command line", "mi_prog -x \"dos palabras\"", nullptr, false, {"mi_prog|-x|dos palabras"}, {}},
        {"shell words are arguments", "mi_prog a; touch hecho | cat $(id) `id` > x", nullptr, false,
         {"mi_prog|a;|touch|hecho|||cat|$(id)|`id`|>|x"}, {}},
        {"a script of the data folder", "%DATOS%/malo.bat", nullptr, false, {}, {},
         "El programa %DATOS%/malo.bat está en la carpeta de datos, que comparten todos los puestos: no se ejecuta "
         "al inicio. Instálelo en la carpeta del programa o en una carpeta del sistema."},
        {"a program others may change", "abierto", nullptr, false, {}, {},
         "Otros usuarios pueden modificar el programa abierto: no se ejecuta al inicio. Quítele el permiso de "
         "escritura para los demás usuarios."},
        {"data folder file with a script", nullptr, "%DATOS%/malo.bat", false, {},
         {"Se ignora %DATOS%/Ejecuta.ini: la orden de inicio solo se lee de la carpeta del programa."}},
        {"data folder file with a shell line", nullptr, "sh -c 'touch hecho'", false, {},
         {"Se ignora %DATOS%/Ejecuta.ini: la orden de inicio solo se lee de la carpeta del programa."}},
        {"data folder file beside the program's", "mi_prog", "sh -c 'touch hecho'", false, {"mi_prog"},
         {"Se ignora %DATOS%/Ejecuta.ini: la orden de inicio solo se lee de la carpeta del programa."}},
        {"synchroniser", nullptr, nullptr, true, {"sincroniza/Sincroniza"}, {}},
        {"both, in order", "mi_prog", nullptr, true, {"mi_prog", "sincroniza/Sincroniza"}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        testing_support::TempProgramFolder instalacion;
        // The data folder has a new path in each pass, so the table holds a placeholder that is
        // filled in for the settings, the notices and the log lines alike.
        auto enCarpeta = [&](const char* texto) {
            return QString::fromUtf8(texto).replace(QStringLiteral("%DATOS%"), folder.path());
        };
        writeFile(instalacion.file(QStringLiteral("mi_prog")));
        writeFile(instalacion.file(QStringLiteral("abierto")));
        // Write permission for the group is what makes this program refused; "mi_prog" does not
        // get it and is started.
        QFile(instalacion.file(QStringLiteral("abierto")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                            | QFileDevice::WriteGroup);
        writeFile(folder.file(QStringLiteral("malo.sh")), "touch hecho\n");
        if (c.ejecuta)
            writeFile(instalacion.file(QStringLiteral("Ejecuta.ini")), enCarpeta(c.ejecuta).toUtf8());
        if (c.enDatos)
            writeFile(folder.file(QStringLiteral("Ejecuta.ini")), enCarpeta(c.enDatos).toUtf8());
        // The synchroniser needs no setting: the presence of its file in the program folder is
        // enough to have it started, after the program of "Ejecuta.ini" when there is one.
        if (c.sincronizador) {
            QDir(instalacion.path()).mkdir(QStringLiteral("sincroniza"));
            writeFile(instalacion.file(QStringLiteral("sincroniza/Sincroniza")));
        }
        Programas programas;
        testing_support::LogCapture log;
        platform::MessageScript script;
        if (c.aviso)
            script.answer(platform::MsgResult::Ok);
        Carga carga;
        carga.ejecuta(1280);
        if (c.aviso)
            EXPECT_EQ(script.texts(), QStringList{enCarpeta(c.aviso)});
        QStringList esperados;
        // The folder path goes in front of the whole joined text, which begins with the program,
        // so "mi_prog|-x" gets the full path and its arguments stay as they are.
        for (const QString& e : c.esperados)
            esperados << instalacion.file(e);
        EXPECT_EQ(programas.arrancados, esperados);
        QStringList logEsperado;
        for (const QString& l : c.log)
            logEsperado << enCarpeta(l.toUtf8().constData());
        // The whole log is compared, so a case with an empty list also proves that nothing was
        // logged.
        EXPECT_EQ(log.lines(), logEsperado);
    }
}

// With real processes: the data folder's "Ejecuta.ini" runs nothing at any start, be it a
// script of the data folder (without its run bit) or a shell line; the program folder's runs
// the program it names there.
TEST(CargaPrincipal, OnlyTheProgramFolderSettingRunsAtStart)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder instalacion;
    shell_testing::creaVentas(folder, {});
    // Both command lines would create this file if they ran, so its absence at the end covers them
    // together.
    const QString marcaDatos = folder.file(QStringLiteral("ejecutado"));
    writeFile(folder.file(QStringLiteral("malo.sh")), QStringLiteral("echo si > '%1'\n").arg(marcaDatos).toUtf8());
    const QString lineas[] = {folder.file(QStringLiteral("malo.bat")),
                              QStringLiteral("sh -c \"echo si > '%1'\"").arg(marcaDatos)};
    for (const QString& linea : lineas) {
        SCOPED_TRACE(linea.toStdString());
        writeFile(folder.file(QStringLiteral("Ejecuta.ini")), linea.toUtf8());
        // Starting twice with the same folder shows that the first start leaves nothing behind
        // that would let the second run the command.
        for (int arranque = 0; arranque < 2; ++arranque) {
            testing_support::LogCapture log;
            Carga carga;
            carga.ejecuta(1280);
            // The one line expected is the note that the data folder's setting is ignored.
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }
    // A program of the program folder named by its "Ejecuta.ini" starts, its arguments as given.
    const QString marca = folder.file(QStringLiteral("desde programa"));
    // The script writes its second argument into the file named by its first. The setting asks for
    // "inicio.bat" while only "inicio.sh" exists, so the marker also proves that the script is
    // found under the other ending. The space in the marker's name and the text "a; b" show that
    // quoted arguments arrive whole, with no shell splitting them at the semicolon.
    writeFile(instalacion.file(QStringLiteral("inicio.sh")), "echo \"$2\" > \"$1\"\n");
    writeFile(instalacion.file(QStringLiteral("Ejecuta.ini")),
              QStringLiteral("inicio.bat \"%1\" \"a; b\"").arg(marca).toUtf8());
    {
        testing_support::LogCapture log;
        Carga carga;
        // The data folder still holds its last shell line here, so the two settings exist side by
        // side.
        carga.ejecuta(1280);
    }
    QDeadlineTimer limite(20000);
    // The load does not wait for the program it starts. The shell creates the file before echo
    // fills it, so the loop waits for the final line break rather than for the file, for 20
    // seconds at most.
    while (!testing_support::readFile(marca).endsWith('\n') && !limite.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(testing_support::readFile(marca), "a; b\n");
    // Gives a command wrongly started by the earlier loads time to leave its mark before its
    // absence is checked.
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(marcaDatos));
}

TEST(LeeFijaImpTicket, PaymentWindowPrintOptions)
{
    // Only a leading 1 turns an option on: "1abc" counts and "2" does not. An empty file turns
    // both off, whereas no file leaves both on.
    const struct {
        const char* contenido;   // nullptr: no file
        bool imprimir;
        bool desglosa;
    } casos[] = {
        {nullptr, true, true},   // the breakdown on: a simplified invoice shows the rates
        {"1\r\n1\r\n", true, true},
        {" 1 \r\n 0 \r\n", true, false},
        {"0\r\n1\r\n", false, true},
        {"1abc\r\n2\r\n", true, false},
        {"1\r\n", true, true},   // one line: both take it
        {"0\r\n", false, false},
        {"", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido ? c.contenido : "(none)");
        TempDataFolder folder;
        if (c.contenido)
            writeFile(folder.file(QStringLiteral("FijaImpTicket.ini")), c.contenido);
        // Each option starts as the opposite of what is expected, so the check passes only if the
        // reading sets it.
        Basico::boImprimir = !c.imprimir;
        Basico::boDesglosa = !c.desglosa;
        Principal::Lee_Fija_Imp_Ticket();
        EXPECT_EQ(Basico::boImprimir, c.imprimir);
        EXPECT_EQ(Basico::boDesglosa, c.desglosa);
    }
}

TEST(LeeOpcionesGenerales, FiveByteValuesFromConfGen)
{
    using Opciones = std::array<quint8, 9>;
    // The values fill positions 1 to 5 and the others become 0. Commas and line breaks both
    // separate them. In "256,-1,7,255,0,9,9" the first two do not fit a byte and become 0, 7 and
    // 255 are kept, and the two nines after the fifth value are ignored. A text such as "x" gives
    // 0 but still takes its place.
    const struct {
        const char* contenido;   // nullptr: no file
        Opciones opciones;
    } casos[] = {
        {nullptr, {}},
        {"1,1,1,0,1", {0, 1, 1, 1, 0, 1, 0, 0, 0}},
        {"2\r\n3\r\n", {0, 2, 3, 0, 0, 0, 0, 0, 0}},
        {"256,-1,7,255,0,9,9", {0, 0, 0, 7, 255, 0, 0, 0, 0}},
        {"x,1", {0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido ? c.contenido : "(none)");
        TempDataFolder folder;
        if (c.contenido)
            writeFile(folder.file(QStringLiteral("ConfGen.jpg")), c.contenido);
        // No expected list contains a 4, so any position the reading failed to reset would show,
        // also when there is no file.
        Basico::Opciones_Generales.fill(4);
        Principal::Lee_Opciones_Generales();
        EXPECT_EQ(Basico::Opciones_Generales, c.opciones);
    }
}

TEST(ConectaServidor, ArmsTheFirstActivation)
{
    TempDataFolder folder;
    // Cleared first so that the flag can only come from the call, and again at the end because it
    // is shared with other tests.
    Principal::Primera_Activacion = false;
    Principal::Conecta_Servidor();
    EXPECT_TRUE(Principal::Primera_Activacion);
    Principal::Primera_Activacion = false;
}
