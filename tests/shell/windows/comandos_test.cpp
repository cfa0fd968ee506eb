/*
 * Runs the main window's commands and checks what they open, refuse, start or write, ending with
 * the compaction of the databases. The surroundings are replaced by scoped objects: temporary data
 * and program folders, a MessageScript that answers message boxes, Lanzamientos that records the
 * programs started and ModalAction that handles a dialog. These are set up before the command
 * runs, because a dialog or message box would otherwise hold the test up, and those declared
 * before MDIPrinc also outlive it. The compaction tests add a fixed clock and a hook that counts
 * the steps and makes one fail.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/windows/frmCor.h"
#include "foundation/compacta.h"
#include "foundation/windows/frmDir.h"
#include "principal_fixture.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmLocArtsExt.h"
#include "platform/windows/Grid.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/progress.h"
#include "shell/Compactacion.h"
#include "shell/Menus.h"
#include "shell/windows/MDIPrinc.h"

using namespace shell_testing;
using platform::MsgIcon;
using platform::MsgResult;
using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;
using testing_support::writeFile;

namespace {

// The entries that the refusal test below goes through. Each must have a right number and stay
// enabled for a seller without it; an entry left out of the list is not covered by that test.
const char* const kCableados[] = {"mnuBancos", "mnuGestMarc", "mnuDescAbs", "mnuPantalla", "mnuConfGral",
                                  "mnuConfEnvio", "mnuContadores", "mnuSeries", "mnuEuro", "mnuIvas",
                                  "mnuBarLateral", "mnuSinc", "mnuCopSeg", "mnuRestaura", "mnuCompacta", "mnuApCierres",
                                  "mnuConfIni", "mnuDescuento", "mnuConfDef", "mnuNotas", "mnuBloc", "mnuCalc",
                                  "mnuLicencia", "mnuFPago"};

// Fails and closes any modal window shown while it lives.
class SinModal {
public:
    SinModal()
    {
        // A zero-interval timer fires as soon as the event loop has nothing else to do, and that
        // includes the nested loop a modal dialog runs. This is how an unexpected dialog gets
        // closed and turned into a failure, where it would otherwise block the test while waiting
        // for a user.
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "modal window shown: " << modal->objectName().toStdString();
                modal->close();
            }
        });
        m_timer.start(0);
    }

private:
    QTimer m_timer;
};

// The child window of that name inside the main window's area, or nullptr.
QWidget* ventanaHija(const MDIPrinc& w, const QString& nombre)
{
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == nombre)
            return sub->widget();
    return nullptr;
}

// Builds the expected content of CopSec.ini in UTF-8, with a line end after the last line as well:
// {"a", "b"} gives "a\r\nb\r\n".
QByteArray lineas(const QStringList& l)
{
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The folder chooser answers with `carpeta`, or is cancelled when it is empty.
std::function<void(QWidget*)> eligeCarpeta(const QString& carpeta)
{
    // The path is captured by value because the function runs later, when the dialog is up and the
    // caller's argument may be gone. Command7 cancels the chooser and cmdOk accepts the folder set
    // in Dir1.
    return [carpeta](QWidget* d) {
        if (carpeta.isEmpty()) {
            click(control(d, QStringLiteral("Command7")));
            return;
        }
        control<ListaCarpetas>(d, QStringLiteral("Dir1"))->setPath(carpeta);
        click(control(d, QStringLiteral("cmdOk")));
    };
}

} // namespace

TEST(ComandosPrincipal, SettingsAndNameListEntriesOpenTheirWindowInsideTheMainWindow)
{
    const struct {
        const char* entrada;
        const char* ventana;
        const char* titulo;
        const char* tabla;   // frmCor only
    } casos[] = {
        {"mnuBancos", "frmCor", "Gestión de Bancos", "Bancos"},
        {"mnuGestMarc", "frmCor", "Gestión de Marcas", "Marca"},
        {"mnuDescAbs", "frmCor", "Tipos de descuentos totales", "TDescAbs"},
        {"mnuConfGral", "frmConfGral", "Configuraciones Generales", nullptr},
        {"mnuConfEnvio", "frmConfEnvio", "Configuración envío on-line de datos", nullptr},
        {"mnuContadores", "frmContadores", "Contadores", nullptr},
        {"mnuSeries", "frmSeries", "Series de facturación", nullptr},
        {"mnuApCierres", "frmLocAccesos", "Aperturas y cierres del programa", nullptr},
    };
    testing_support::TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    creaVentasPerfiles(folder, {});
    // mnuConfEnvio opens its window only when this program is there; without it the command shows
    // a message, as a later test checks.
    writeFile(programas.file(QStringLiteral("sTransmite")));
    for (const auto& c : casos) {
        platform::MessageScript script;
        // Declared before the main window, so it also catches a dialog shown while that window is
        // being built or destroyed.
        SinModal sinModal;
        MDIPrinc w;
        w.opcion(QString::fromLatin1(c.entrada))->trigger();
        QWidget* ventana = ventanaHija(w, QString::fromLatin1(c.ventana));
        ASSERT_TRUE(ventana) << c.entrada;
        EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8(c.titulo)) << c.entrada;
        // Three entries open the same class and differ only in the table they edit, which the name
        // and title alone would not prove. The cast relies on `tabla` being set only in the frmCor
        // rows, whose object name has just been matched.
        if (c.tabla) {
            EXPECT_EQ(static_cast<frmCor*>(ventana)->Nom_Field, QString::fromLatin1(c.tabla));
        }
        // Exactly one child: the entry must not bring a second window along.
        EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1) << c.entrada;
    }
}

// The second article catalogue: its entry stays hidden; its command opens the catalogue's card
// inside the main window.
TEST(ComandosPrincipal, HiddenCatalogueEntryOpensItsCard)
{
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    platform::MessageScript script;
    SinModal sinModal;
    MDIPrinc w;
    // Hidden applies to the menu only: the command still runs when it is called by name.
    EXPECT_FALSE(w.opcion(QStringLiteral("mnuArtsExt"))->isVisible());
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuArtsExt")));
    QWidget* ficha = ventanaHija(w, QStringLiteral("frmArtsExt"));
    ASSERT_TRUE(ficha);
    EXPECT_EQ(ficha->windowTitle(), "Artículos");
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
}

// The catalogue search's entry stays hidden; its command opens the search in maintenance mode.
TEST(ComandosPrincipal, HiddenCatalogueSearchEntryOpensTheSearch)
{
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        // The catalogue table is made here with its own statement, holding the columns this search
        // is tried with, and not from the schema as the other tests do.
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE ArtsExt (cint LONG, cbarras VARCHAR(30), Referencia VARCHAR(30), "
                                               "concepto VARCHAR(100), proveedor VARCHAR(100), PVPTickets1 FLOAT, "
                                               "Existencias FLOAT, marca VARCHAR(30), familia VARCHAR(30))")));
        // The remaining columns stay null, so the search also has to list a row that is mostly
        // empty.
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO ArtsExt (cint, cbarras, concepto) VALUES (1, 'E1', 'EXTERNO')")));
    }
    platform::MessageScript script;
    SinModal sinModal;
    MDIPrinc w;
    EXPECT_FALSE(w.opcion(QStringLiteral("mnuLocArtsExts"))->isVisible());
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuLocArtsExts")));
    auto* ventana = qobject_cast<frmLocArtsExt*>(ventanaHija(w, QStringLiteral("frmLocArtsExt")));
    ASSERT_TRUE(ventana);
    EXPECT_EQ(ventana->Orden, "Concepto");
    EXPECT_EQ(ventana->iMision, 0);
    EXPECT_EQ(control<platform::Grid>(ventana, "Grid")->textMatrix(1, 3), "EXTERNO");
    // Running the command must not bring its entry into the menu.
    EXPECT_FALSE(w.opcion(QStringLiteral("mnuLocArtsExts"))->isVisible());
}

TEST(ComandosPrincipal, CurrenciesAndTaxAssistantAreModal)
{
    const struct {
        const char* entrada;
        const char* ventana;
    } casos[] = {{"mnuEuro", "frmMonedas"}, {"mnuIvas", "frmAsistImpu"}};
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        creaVentasPerfiles(folder, {});
        platform::MessageScript script;
        MDIPrinc w;
        QString vista;
        // Has to be in place before the command, which does not return until the dialog closes. It
        // notes which dialog came up and rejects it, so nothing is accepted or saved from it.
        // SinModal is not used in this test, as it would count the expected dialog as a failure.
        ModalAction accion([&vista](QWidget* d) {
            vista = d->objectName();
            static_cast<QDialog*>(d)->reject();
        });
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(c.entrada)));
        EXPECT_EQ(vista, QString::fromLatin1(c.ventana));
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty()) << c.entrada;
    }
}

// Every entry wired here is refused in code to a seller without its right: nothing opens, starts
// or is written, whoever calls it.
TEST(ComandosPrincipal, SellerWithoutTheEntrysRightGetsNothingDone)
{
    testing_support::TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    creaVentasPerfiles(folder, {QStringLiteral("11111111111")});
    // The outside programs are present, so when nothing starts it is because of the refusal and
    // not because a program is missing.
    for (const char* programa : {"sTransmite", "Une", "Copia"})
        writeFile(programas.file(QString::fromLatin1(programa)));
    // Compaction deletes this file even when its question is answered No. Finding it afterwards
    // shows that the right is checked before any work at all.
    writeFile(folder.file(QStringLiteral("Puente.mdb")));
    for (const char* entrada : kCableados) {
        const QString nombre = QString::fromLatin1(entrada);
        const int n = Principal::Derecho_Opcion(nombre);
        // With 0 there would be no right to take away, and the refusal could not be tried.
        ASSERT_NE(n, 0) << entrada;
        Perfil perfil(sinDerecho(n));
        Lanzamientos lanzados;
        platform::MessageScript script;
        // Two refusals are expected, one from the menu entry and one from the direct call, and
        // each needs an answer.
        script.answer(MsgResult::Ok).answer(MsgResult::Ok);
        SinModal sinModal;
        MDIPrinc w;
        // The entry stays enabled: it is the command that refuses, which is why the direct call
        // below must be refused too.
        EXPECT_TRUE(w.opcion(nombre)->isEnabled()) << entrada;
        w.opcion(nombre)->trigger();
        EXPECT_FALSE(w.Ejecuta_Comando(nombre)) << entrada;
        EXPECT_EQ(script.texts(), QStringList({kSinPermiso, kSinPermiso})) << entrada;
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty()) << entrada;
        EXPECT_TRUE(lanzados.programas.isEmpty()) << entrada;
        // Files the commands could leave in the data folder; one that appeared would mean that a
        // command had gone on after its refusal.
        for (const char* fichero : {"Fondo.ini", "CopSec.ini", "pregs.ini", "ConfIni.ini", "Descuento.ini", "Devoluciones.ini"})
            EXPECT_FALSE(platform::fileExists(folder.file(QString::fromLatin1(fichero)))) << entrada;
        EXPECT_TRUE(platform::fileExists(folder.file(QStringLiteral("Puente.mdb")))) << entrada;
        // An entry can also act on the main window itself without opening or writing anything, so
        // this control must still be showing.
        EXPECT_FALSE(w.control(QStringLiteral("Picture2"))->isHidden()) << entrada;
    }
}

TEST(ComandosPrincipal, RemoteControlWithoutTheSenderTellsWhomToContact)
{
    testing_support::TempDataFolder folder;
    platform::MessageScript script;
    script.answer(MsgResult::Ok);
    MDIPrinc w;
    // True means that the command was not refused. It does not mean that a window opened: here
    // only the message is shown.
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfEnvio")));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("Contacte con Darezudevido Quenlar para poder transmitir los datos remotamente y "
                             "consultarlos desde otro ordenador, desde su e-mail o a través de internet."));
    EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(script.shown()[0].icon, MsgIcon::None);
    EXPECT_EQ(script.shown()[0].title, platform::defaultTitle());
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

TEST(ComandosPrincipal, RemotePostsStartWhicheverProgramIsThere)
{
    const QString mensaje = QStringLiteral(
        "Contacte con Darezudevido Quenlar para informarse sobre la consulta de existencias en tiendas remotas, "
        "el traspaso de productos, así como la consulta de tiendas desde puestos remotos.");
    // The rows fix the order of preference: Une wins when both programs are there, the
    // synchroniser's settings start only without it, and the message comes when neither is found.
    // `une` and `sinc` refer to the program folder; the data folder holds both files in every
    // case.
    const struct {
        bool une, sinc;
        const char* arrancado;   // "" when none starts
    } casos[] = {
        {true, true, "Une"},
        {false, true, "sincroniza/ConfSinc"},
        {false, false, ""},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        // Programs of the data folder are not the programs.
        writeFile(folder.file(QStringLiteral("Une")));
        QDir(folder.path()).mkpath(QStringLiteral("sincroniza"));
        writeFile(folder.file(QStringLiteral("sincroniza/ConfSinc")));
        if (c.une)
            writeFile(programas.file(QStringLiteral("Une")));
        if (c.sinc) {
            QDir(programas.path()).mkpath(QStringLiteral("sincroniza"));
            writeFile(programas.file(QStringLiteral("sincroniza/ConfSinc")));
        }
        Lanzamientos lanzados;
        platform::MessageScript script;
        // An answer is prepared only where a message is expected; the other cases require that
        // none was shown.
        if (!*c.arrancado)
            script.answer(MsgResult::Ok);
        MDIPrinc w;
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuSinc")));
        const QString arrancado = QString::fromLatin1(c.arrancado);
        if (arrancado.isEmpty()) {
            EXPECT_TRUE(lanzados.programas.isEmpty());
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].text, mensaje);
            EXPECT_EQ(script.shown()[0].icon, MsgIcon::Information);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
            // The checks below read the first recorded program, and in this case the list is
            // empty.
            continue;
        }
        EXPECT_TRUE(script.shown().empty()) << c.arrancado;
        ASSERT_EQ(lanzados.programas.size(), 1) << c.arrancado;
        EXPECT_EQ(lanzados.programas[0], programas.file(arrancado));
        // Une works in the data folder, the synchroniser's settings in the program folder.
        EXPECT_EQ(lanzados.carpetas[0], c.une ? folder.path() : programas.path());
    }
}

TEST(ComandosPrincipal, BackupWritesTheRequestAndStartsTheCopyProgram)
{
    QTemporaryDir destino;
    // The temporary folder may be reached through a symbolic link. Taking its canonical form keeps
    // the text comparison with the written request from failing over two spellings of the same
    // folder.
    const QString carpeta = QDir(destino.path()).canonicalPath();
    const struct {
        QString elegida;   // "" cancels the chooser
        // The second line of CopSec.ini: the chosen folder with the copy's own subfolder added.
        // The root is a case of its own because it already ends in a slash, and plain joining
        // would give two.
        QString linea2;
    } casos[] = {
        {carpeta, carpeta + QStringLiteral("/Vendaro")},
        {QStringLiteral("/"), QStringLiteral("/Vendaro")},
        {QString(), QString()},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        writeFile(programas.file(QStringLiteral("Copia")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        MDIPrinc w;
        // Set before the command, which waits inside the folder chooser until this function has
        // accepted or cancelled it.
        ModalAction accion(eligeCarpeta(c.elegida));
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuCopSeg")));
        // Shows that the chooser really came up. When it is cancelled there is neither a file nor
        // a message to tell that the command got that far.
        EXPECT_TRUE(accion.ran());
        EXPECT_TRUE(script.shown().empty());
        if (c.elegida.isEmpty()) {
            EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("CopSec.ini"))));
            EXPECT_TRUE(lanzados.programas.isEmpty()) << "a cancelled chooser starts nothing";
            continue;
        }
        // The data folder is copied; the copy program runs there and finds the request.
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("CopSec.ini"))), lineas({folder.path(), c.linea2}));
        EXPECT_EQ(lanzados.programas, QStringList{programas.file(QStringLiteral("Copia"))});
        EXPECT_EQ(lanzados.carpetas, QStringList{folder.path()});
        EXPECT_FALSE(QFile::exists(programas.file(QStringLiteral("CopSec.ini"))));
    }
}

// Without the outside copy program nothing is chosen or started: the entries say how to copy
// the data folder by hand, naming it.
TEST(ComandosPrincipal, BackupAndRestoreWithoutTheCopyProgramSayWhatToDo)
{
    testing_support::TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    Lanzamientos lanzados;
    platform::MessageScript script;
    // One answer for each entry. No ModalAction is set, because neither entry should get as far as
    // the folder chooser.
    script.answer(MsgResult::Ok).answer(MsgResult::Ok);
    MDIPrinc w;
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuCopSeg")));
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuRestaura")));
    EXPECT_TRUE(lanzados.programas.isEmpty());
    EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("CopSec.ini"))));
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Para hacer una copia de seguridad:\r\n"
                                                     "1. Cierre el programa (y los demás puestos que trabajen con estos datos).\r\n"
                                                     "2. Copie entera la carpeta de datos en un disco externo o una memoria USB:\r\n")
                                          + folder.path());
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("Para restaurar una copia de seguridad:\r\n"
                                                     "1. Cierre el programa (y los demás puestos que trabajen con estos datos).\r\n"
                                                     "2. Copie la carpeta guardada en lugar de la carpeta de datos:\r\n")
                                          + folder.path());
}

// A copy kept inside the data folder would copy itself; the data folder is no copy to restore.
TEST(ComandosPrincipal, BackupAndRestoreRefuseTheDataFolder)
{
    // The subfolder row shows that the backup refuses any place inside the data folder it is tried
    // with and not only the folder itself. Restoring is tried with the data folder itself.
    const struct {
        const char* entrada;
        const char* subcarpeta;   // chosen inside the data folder; "" the data folder itself
        const char* aviso;
    } casos[] = {
        {"mnuCopSeg", "", "La copia de seguridad no puede guardarse dentro de la carpeta de datos. "
                          "Elija otra carpeta, mejor en un disco externo o una memoria USB."},
        {"mnuCopSeg", "imagenes", "La copia de seguridad no puede guardarse dentro de la carpeta de datos. "
                                  "Elija otra carpeta, mejor en un disco externo o una memoria USB."},
        {"mnuRestaura", "", "La carpeta elegida es la propia carpeta de datos. Elija la carpeta de la copia."},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        writeFile(programas.file(QStringLiteral("Copia")));
        // With this file the data folder would pass as a valid copy, so the restore has to refuse
        // it for being the data folder and not for lacking the database.
        writeFile(folder.file(QStringLiteral("Ventas.mdb")));
        QString elegida = QDir(folder.path()).canonicalPath();
        if (*c.subcarpeta) {
            // The subfolder is really created, so the chooser is given a folder that exists.
            ASSERT_TRUE(QDir(elegida).mkdir(QString::fromLatin1(c.subcarpeta)));
            elegida = QDir(elegida).filePath(QString::fromLatin1(c.subcarpeta));
        }
        Lanzamientos lanzados;
        platform::MessageScript script;
        script.answer(MsgResult::Ok);
        MDIPrinc w;
        ModalAction accion(eligeCarpeta(elegida));
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(c.entrada)));
        EXPECT_TRUE(lanzados.programas.isEmpty()) << c.entrada << c.subcarpeta;
        EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("CopSec.ini"))));
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.aviso)}) << c.entrada << c.subcarpeta;
    }
}

// A request that cannot be written starts nothing: the copy program would read the last one.
TEST(ComandosPrincipal, UnwrittenCopyRequestStartsNoCopy)
{
    for (const char* entrada : {"mnuCopSeg", "mnuRestaura"}) {
        testing_support::TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        QTemporaryDir copia;
        const QString origen = QDir(copia.path()).canonicalPath();
        // Makes the chosen folder a valid copy, so the restore passes its own check and reaches
        // the writing of the request, just as the backup does.
        writeFile(QDir(origen).filePath(QStringLiteral("Ventas.mdb")));
        writeFile(programas.file(QStringLiteral("Copia")));
        // A folder that already has the name of the request file makes it impossible to open that
        // file for writing. Unlike removed permissions, this also works when the tests run as an
        // administrator.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("CopSec.ini")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        script.answer(MsgResult::Ok);
        MDIPrinc w;
        ModalAction accion(eligeCarpeta(origen));
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(entrada)));
        EXPECT_TRUE(lanzados.programas.isEmpty()) << entrada;
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("No se pudo escribir la petición de copia de seguridad (CopSec.ini).")})
            << entrada;
    }
}

// A copy of the data folder holds the shop's "Ventas.mdb"; the program is not part of it.
TEST(ComandosPrincipal, RestoreOnlyFromACopyOfTheData)
{
    // The name is compared without regard to case, since both spellings of the database are
    // accepted. The extension counts, as "Ventas.001" is refused, and the program's own files do
    // not make a folder a copy.
    const struct {
        const char* contenido;   // the file in the chosen folder; nullptr cancels the chooser
        bool valida;
    } casos[] = {
        {"Ventas.mdb", true},
        {"VENTAS.MDB", true},
        {"vendaro", false},
        {"Vendaro.exe", false},
        {"Ventas.001", false},
        {nullptr, false},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        QTemporaryDir copia;
        const QString origen = QDir(copia.path()).canonicalPath();
        if (c.contenido)
            writeFile(QDir(origen).filePath(QString::fromLatin1(c.contenido)));
        writeFile(programas.file(QStringLiteral("Copia")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        // Only an unsuitable folder is answered with a message; a valid copy and a cancelled
        // chooser are both silent.
        if (c.contenido && !c.valida)
            script.answer(MsgResult::Ok);
        MDIPrinc w;
        // An empty path makes eligeCarpeta press cancel.
        ModalAction accion(eligeCarpeta(c.contenido ? origen : QString()));
        w.Ejecuta_Comando(QStringLiteral("mnuRestaura"));
        const char* caso = c.contenido ? c.contenido : "cancel";
        if (c.valida) {
            EXPECT_TRUE(script.shown().empty()) << caso;
            // Here the chosen copy is the source and the data folder the destination, the reverse
            // of a backup.
            EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("CopSec.ini"))), lineas({origen, folder.path()}));
            EXPECT_EQ(lanzados.programas, QStringList{programas.file(QStringLiteral("Copia"))}) << caso;
            continue;
        }
        EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("CopSec.ini")))) << caso;
        EXPECT_TRUE(lanzados.programas.isEmpty()) << caso;
        if (!c.contenido) {
            EXPECT_TRUE(script.shown().empty());
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("El directorio de destino no es una copia de seguridad válida."));
        EXPECT_EQ(script.shown()[0].icon, MsgIcon::Critical);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
    }
}

namespace {

// Counts the databases compaction gets to; the n-th fails when `fallaEn` is n.
// The progress bar showing, if any.
QProgressBar* barraVisible()
{
    // The progress bar sits in a top-level window of its own, so the search does not start from
    // the main window. Windows that exist but are not visible are passed over, so a hidden bar
    // counts as none.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto* barra = w->findChild<QProgressBar*>(QStringLiteral("barAvance")))
            return barra;
    }
    return nullptr;
}

class PasosCompactacion {
public:
    // Installs a hook that is shared by the whole program, so only one of these objects may be in
    // use at a time; the destructor takes the hook out again. The hook keeps a pointer to this
    // object and must not outlive it. Steps other than Compact are let through without being
    // counted.
    explicit PasosCompactacion(int fallaEn = 0)
    {
        compaction::setFailure([this, fallaEn](compaction::Step paso) {
            if (paso != compaction::Step::Compact)
                return false;
            // Read before the step is counted, so the value is the number of databases already
            // finished: 0 while the first is compacted, 1 during the second.
            const QProgressBar* barra = barraVisible();
            barras << (barra ? barra->value() : -1);
            // The failing database is counted too. With `fallaEn` 2 the first call makes the count
            // 1 and passes, and the second makes it 2 and fails. The count starts at 1, so the
            // default 0 matches no call and nothing fails.
            return ++compactadas == fallaEn;
        });
    }
    ~PasosCompactacion() { compaction::setFailure({}); }
    int compactadas = 0;
    QList<int> barras;   // the bar's value as each database is compacted (-1: no bar)
};

// Progress windows show at once while it lives.
class BarraInmediata {
public:
    BarraInmediata() { platform::ProgressBar::setShowDelay(0); }
    ~BarraInmediata() { platform::ProgressBar::setShowDelay(m_antes); }

private:
    // This initialiser runs before the constructor's body, so it holds the delay from before it
    // was set to 0, and the destructor can put it back.
    int m_antes = platform::ProgressBar::showDelay();
};

// A small but real database with one table gives compaction something to work on. As elsewhere, a
// failed ASSERT ends only this function and not the calling test.
void creaBase(const testing_support::TempDataFolder& folder, const QString& nombre)
{
    auto db = platform::Database::create(folder.file(nombre));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (Nombre VARCHAR(50))")));
}

// Holds the program's clock at ten in the morning of the given day while it lives. Compaction
// takes the name of the yearly database from the current year, so without this the expected names
// would change with the calendar.
class FechaFija {
public:
    explicit FechaFija(const QDate& d) { platform::Clock::set(QDateTime(d, QTime(10, 0))); }
    ~FechaFija() { platform::Clock::reset(); }
};

const QString kPreguntaCompacta = QStringLiteral(
    "A continuación se procederá a compactar y reparar las bases de datos.\r\n"
    " El proceso puede durar varios minutos. ¿Desea continuar?");
const QString kFracaso = QStringLiteral("Las bases de datos no se compactaron con éxito,");

} // namespace

TEST(Compactacion, DatabasesOfTheCurrentYearOnly)
{
    // Just after the change of year the list must hold 2025.mdb alone, without the database of the
    // year that has ended two days before.
    FechaFija fecha(QDate(2025, 1, 3));
    EXPECT_EQ(Principal::Bases_Compactadas(), QStringList({"Ventas.mdb", "CPostal.mdb", "Aparatos.mdb", "2025.mdb"}));
}

TEST(Compactacion, AsksThenCompactsInOrderAndStopsAtTheFirstFailure)
{
    const struct {
        MsgResult respuesta;
        int fallaEn;
        // Includes the database that fails: in the last row Ventas.mdb succeeds and CPostal.mdb
        // fails, which makes 2, and the other two are not reached.
        int compactadas;
        // A failure gives three notices in this order: the database error, the name of the
        // database and the overall result. Success gives only the result.
        QStringList textos;   // after the question
        QList<int> barras;    // the progress bar as each database is compacted
    } casos[] = {
        {MsgResult::No, 0, 0, {}, {}},
        {MsgResult::Yes, 0, 4, {QStringLiteral("Se compactaron con éxito las bases de datos.")}, {0, 1, 2, 3}},
        {MsgResult::Yes, 2, 2,
         {QStringLiteral("Error de la base de datos."),
          QStringLiteral("No se compactó correctamente la base de datos CPostal.mdb"), kFracaso},
         {0, 1}},
    };
    FechaFija fecha(QDate(2025, 6, 1));
    // Compacting such small databases may end before the usual delay is over. The bar would then
    // not be up, and -1 would be recorded in place of its value.
    BarraInmediata barraInmediata;
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        // The four names that the list of databases gives for the fixed year; a missing one would
        // stop the chain for a reason the case does not intend.
        for (const char* base : {"Ventas.mdb", "CPostal.mdb", "Aparatos.mdb", "2025.mdb"})
            creaBase(folder, QString::fromLatin1(base));
        writeFile(folder.file(QStringLiteral("Puente.mdb")));
        PasosCompactacion pasos(c.fallaEn);
        platform::MessageScript script;
        script.answer(c.respuesta);
        // The question has its answer already; each notice that follows it needs an Ok.
        for (qsizetype i = 0; i < c.textos.size(); ++i)
            script.answer(MsgResult::Ok);
        MDIPrinc w;
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuCompacta")));
        EXPECT_EQ(pasos.compactadas, c.compactadas);
        EXPECT_EQ(pasos.barras, c.barras);
        EXPECT_EQ(barraVisible(), nullptr) << "the bar goes when the work ends";
        EXPECT_EQ(script.texts(), QStringList{kPreguntaCompacta} + c.textos);
        EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(script.shown()[0].icon, MsgIcon::Question);
        // The last message depends on the case: after a No it is still the question itself, after
        // a failure the critical result, and otherwise the success notice.
        EXPECT_EQ(script.shown().back().icon, c.respuesta == MsgResult::No ? MsgIcon::Question
                                              : c.fallaEn ? MsgIcon::Critical : MsgIcon::Information);
        EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("Puente.mdb")))) << "deleted whatever the answer";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone";
    }
}

// The progress goes from none to all of the databases; a chain that stops early still tells its
// end, and the result is told after it.
TEST(Compactacion, TellsItsProgressAndItsEnd)
{
    const struct {
        MsgResult respuesta;
        int fallaEn;
        // Pairs of databases done and total. When the second one fails, the progress goes from {1,
        // 4} straight to {4, 4}: the last pair says that the work has ended, not that all four
        // were compacted.
        QList<QPair<int, int>> avance;
        // After a success this is 1, the question alone. After a failure it is 3: the question,
        // the database error and the name of the database. The overall result is not among them
        // because it must come later.
        int mensajesAlAcabar;   // messages shown when the end is told
    } casos[] = {
        {MsgResult::No, 0, {}, 0},
        {MsgResult::Yes, 0, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}, 1},
        {MsgResult::Yes, 2, {{0, 4}, {1, 4}, {4, 4}}, 3},
    };
    FechaFija fecha(QDate(2025, 6, 1));
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        for (const char* base : {"Ventas.mdb", "CPostal.mdb", "Aparatos.mdb", "2025.mdb"})
            creaBase(folder, QString::fromLatin1(base));
        PasosCompactacion pasos(c.fallaEn);
        platform::MessageScript script;
        // The number of Ok answers equals mensajesAlAcabar: that count includes the question,
        // which is answered here, but leaves out the final result, which needs an Ok. So a failure
        // needs 3 and a success 1.
        script.answer(c.respuesta);
        // The notices: those told before the end, then the result.
        for (int i = 1; !c.avance.isEmpty() && i <= c.mensajesAlAcabar; ++i)
            script.answer(MsgResult::Ok);
        QList<QPair<int, int>> avance;
        int mensajesAlAcabar = 0;
        // Called without a main window, so the test receives the progress itself. Each call
        // overwrites the message count, and what remains is the count at the last call, the one
        // that tells the end.
        Principal::Compacta_Bases([&](int hechas, int total) {
            avance.append({hechas, total});
            mensajesAlAcabar = int(script.shown().size());
        });
        EXPECT_EQ(avance, c.avance);
        EXPECT_EQ(mensajesAlAcabar, c.mensajesAlAcabar);
        // After a No there is no progress and no result to wait for, so the check is left out.
        if (!c.avance.isEmpty())
            EXPECT_EQ(int(script.shown().size()), c.mensajesAlAcabar + 1) << "the result comes after the end";
    }
}

TEST(Compactacion, MissingDatabaseOfTheNewYearStopsTheChain)
{
    FechaFija fecha(QDate(2025, 1, 3));
    testing_support::TempDataFolder folder;
    // The database of the past year is there and that of the current one is not, as when the year
    // has just changed. The chain must report 2025.mdb as the failure and not take 2024.mdb in its
    // place.
    for (const char* base : {"Ventas.mdb", "CPostal.mdb", "Aparatos.mdb", "2024.mdb"})
        creaBase(folder, QString::fromLatin1(base));
    platform::MessageScript script;
    script.answer(MsgResult::Yes);
    // Three notices follow the question: the database's own error, the name of the database and
    // the overall result.
    script.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
    Principal::Compacta_Bases();
    const QStringList textos = script.texts();
    // Checked before indexing, so a missing message fails here and the reads below stay within the
    // list. The error in position 1 is counted, but its text is not compared.
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos[2], QStringLiteral("No se compactó correctamente la base de datos 2025.mdb"));
    EXPECT_EQ(textos[3], kFracaso);
}
