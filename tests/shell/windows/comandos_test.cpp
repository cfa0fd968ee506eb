#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/windows/frmCor.h"
#include "foundation/compacta.h"
#include "foundation/windows/frmDir.h"
#include "principal_fixture.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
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

const char* const kCableados[] = {"mnuBancos", "mnuGestMarc", "mnuDescAbs", "mnuPantalla", "mnuConfGral",
                                  "mnuConfEnvio", "mnuContadores", "mnuSeries", "mnuEuro", "mnuIvas",
                                  "mnuBarLateral", "mnuSinc", "mnuCopSeg", "mnuRestaura", "mnuCompacta", "mnuApCierres"};

// Fails and closes any modal window shown while it lives.
class SinModal {
public:
    SinModal()
    {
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

QByteArray lineas(const QStringList& l)
{
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The folder chooser answers with `carpeta`, or is cancelled when it is empty.
std::function<void(QWidget*)> eligeCarpeta(const QString& carpeta)
{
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
    creaVentasPerfiles(folder, {});
    writeFile(folder.file(QStringLiteral("sTransmite")));
    for (const auto& c : casos) {
        platform::MessageScript script;
        SinModal sinModal;
        MDIPrinc w;
        w.opcion(QString::fromLatin1(c.entrada))->trigger();
        QWidget* ventana = ventanaHija(w, QString::fromLatin1(c.ventana));
        ASSERT_TRUE(ventana) << c.entrada;
        EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8(c.titulo)) << c.entrada;
        if (c.tabla) {
            EXPECT_EQ(static_cast<frmCor*>(ventana)->Nom_Field, QString::fromLatin1(c.tabla));
        }
        EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1) << c.entrada;
    }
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
    creaVentasPerfiles(folder, {QStringLiteral("11111111111")});
    for (const char* programa : {"sTransmite", "Une", "Copia"})
        writeFile(folder.file(QString::fromLatin1(programa)));
    writeFile(folder.file(QStringLiteral("Puente.mdb")));
    for (const char* entrada : kCableados) {
        const QString nombre = QString::fromLatin1(entrada);
        const int n = Principal::Derecho_Opcion(nombre);
        ASSERT_NE(n, 0) << entrada;
        Perfil perfil(sinDerecho(n));
        Lanzamientos lanzados;
        platform::MessageScript script;
        SinModal sinModal;
        MDIPrinc w;
        EXPECT_TRUE(w.opcion(nombre)->isEnabled()) << entrada;
        w.opcion(nombre)->trigger();
        EXPECT_FALSE(w.Ejecuta_Comando(nombre)) << entrada;
        EXPECT_EQ(script.texts(), QStringList({kSinPermiso, kSinPermiso})) << entrada;
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty()) << entrada;
        EXPECT_TRUE(lanzados.programas.isEmpty()) << entrada;
        for (const char* fichero : {"Fondo.ini", "CopSec.ini", "pregs.ini"})
            EXPECT_FALSE(platform::fileExists(folder.file(QString::fromLatin1(fichero)))) << entrada;
        EXPECT_TRUE(platform::fileExists(folder.file(QStringLiteral("Puente.mdb")))) << entrada;
        EXPECT_FALSE(w.control(QStringLiteral("Picture2"))->isHidden()) << entrada;
    }
}

TEST(ComandosPrincipal, RemoteControlWithoutTheSenderTellsWhomToContact)
{
    testing_support::TempDataFolder folder;
    platform::MessageScript script;
    MDIPrinc w;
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

TEST(ComandosPrincipal, RemotePostsStartWhicheverProgramIsThereAndKeepTheCurrentFolder)
{
    const QString mensaje = QStringLiteral(
        "Contacte con Darezudevido Quenlar para informarse sobre la consulta de existencias en tiendas remotas, "
        "el traspaso de productos, así como la consulta de tiendas desde puestos remotos.");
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
        QTemporaryDir otra;
        if (c.une)
            writeFile(folder.file(QStringLiteral("Une")));
        if (c.sinc) {
            QDir(folder.path()).mkpath(QStringLiteral("sincroniza"));
            writeFile(folder.file(QStringLiteral("sincroniza/ConfSinc")));
        }
        Lanzamientos lanzados;
        platform::MessageScript script;
        MDIPrinc w;
        QDir::setCurrent(otra.path());
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuSinc")));
        EXPECT_EQ(QDir::currentPath(), QDir(otra.path()).canonicalPath()) << c.arrancado;
        const QString arrancado = QString::fromLatin1(c.arrancado);
        if (arrancado.isEmpty()) {
            EXPECT_TRUE(lanzados.programas.isEmpty());
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].text, mensaje);
            EXPECT_EQ(script.shown()[0].icon, MsgIcon::Information);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
            continue;
        }
        EXPECT_TRUE(script.shown().empty()) << c.arrancado;
        ASSERT_EQ(lanzados.programas.size(), 1) << c.arrancado;
        EXPECT_EQ(lanzados.programas[0], folder.file(arrancado));
        if (c.une) {
            EXPECT_EQ(QDir(lanzados.carpetas[0]).canonicalPath(), QDir(folder.path()).canonicalPath())
                << "Une runs in the data folder";
        }
    }
}

TEST(ComandosPrincipal, BackupWritesTheRequestAndStartsTheCopyProgram)
{
    QTemporaryDir destino;
    const QString carpeta = QDir(destino.path()).canonicalPath();
    const struct {
        QString elegida;   // "" cancels the chooser
        QString linea2;
    } casos[] = {
        {carpeta, carpeta + QStringLiteral("/Vendaro")},
        {QStringLiteral("/"), QStringLiteral("/Vendaro")},
        {QString(), QString()},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        writeFile(folder.file(QStringLiteral("Copia")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        MDIPrinc w;
        ModalAction accion(eligeCarpeta(c.elegida));
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuCopSeg")));
        EXPECT_TRUE(accion.ran());
        EXPECT_TRUE(script.shown().empty());
        if (c.elegida.isEmpty()) {
            EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("CopSec.ini"))));
            EXPECT_TRUE(lanzados.programas.isEmpty()) << "a cancelled chooser starts nothing";
            continue;
        }
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("CopSec.ini"))), lineas({platform::programFolder(), c.linea2}));
        EXPECT_EQ(lanzados.programas, QStringList{folder.file(QStringLiteral("Copia"))});
    }
}

TEST(ComandosPrincipal, BackupWithoutTheCopyProgramSaysSo)
{
    QTemporaryDir destino;
    testing_support::TempDataFolder folder;
    Lanzamientos lanzados;
    platform::MessageScript script;
    MDIPrinc w;
    ModalAction accion(eligeCarpeta(destino.path()));
    w.Ejecuta_Comando(QStringLiteral("mnuCopSeg"));
    EXPECT_TRUE(lanzados.programas.isEmpty());
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("No se pudo iniciar el programa de copias de seguridad Copia.")});
}

// A request that cannot be written starts nothing: the copy program would read the last one.
TEST(ComandosPrincipal, UnwrittenCopyRequestStartsNoCopy)
{
    for (const char* entrada : {"mnuCopSeg", "mnuRestaura"}) {
        testing_support::TempDataFolder folder;
        QTemporaryDir copia;
        const QString origen = QDir(copia.path()).canonicalPath();
        writeFile(QDir(origen).filePath(QStringLiteral("Vendaro")));
        writeFile(folder.file(QStringLiteral("Copia")));
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("CopSec.ini")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        MDIPrinc w;
        ModalAction accion(eligeCarpeta(origen));
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(entrada)));
        EXPECT_TRUE(lanzados.programas.isEmpty()) << entrada;
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("No se pudo escribir la petición de copia de seguridad (CopSec.ini).")})
            << entrada;
    }
}

TEST(ComandosPrincipal, RestoreOnlyFromAFolderHoldingTheProgram)
{
    const struct {
        const char* contenido;   // the file in the chosen folder; nullptr cancels the chooser
        bool valida;
    } casos[] = {
        {"vendaro", true},
        {"VENDARO.EXE", true},
        {"Ventas.mdb", false},
        {nullptr, false},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        QTemporaryDir copia;
        const QString origen = QDir(copia.path()).canonicalPath();
        if (c.contenido)
            writeFile(QDir(origen).filePath(QString::fromLatin1(c.contenido)));
        writeFile(folder.file(QStringLiteral("Copia")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        MDIPrinc w;
        ModalAction accion(eligeCarpeta(c.contenido ? origen : QString()));
        w.Ejecuta_Comando(QStringLiteral("mnuRestaura"));
        const char* caso = c.contenido ? c.contenido : "cancel";
        if (c.valida) {
            EXPECT_TRUE(script.shown().empty()) << caso;
            EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("CopSec.ini"))), lineas({origen, platform::programFolder()}));
            EXPECT_EQ(lanzados.programas, QStringList{folder.file(QStringLiteral("Copia"))}) << caso;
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
class PasosCompactacion {
public:
    explicit PasosCompactacion(int fallaEn = 0)
    {
        compaction::setFailure([this, fallaEn](compaction::Step paso) {
            if (paso != compaction::Step::Compact)
                return false;
            return ++compactadas == fallaEn;
        });
    }
    ~PasosCompactacion() { compaction::setFailure({}); }
    int compactadas = 0;
};

void creaBase(const testing_support::TempDataFolder& folder, const QString& nombre)
{
    auto db = platform::Database::create(folder.file(nombre));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (Nombre VARCHAR(50))")));
}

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
    FechaFija fecha(QDate(2025, 1, 3));
    EXPECT_EQ(Principal::Bases_Compactadas(), QStringList({"Ventas.mdb", "CPostal.mdb", "Aparatos.mdb", "2025.mdb"}));
}

TEST(Compactacion, AsksThenCompactsInOrderAndStopsAtTheFirstFailure)
{
    const struct {
        MsgResult respuesta;
        int fallaEn;
        int compactadas;
        QStringList textos;   // after the question
    } casos[] = {
        {MsgResult::No, 0, 0, {}},
        {MsgResult::Yes, 0, 4, {QStringLiteral("Se compactaron con éxito las bases de datos.")}},
        {MsgResult::Yes, 2, 2,
         {QStringLiteral("Error de la base de datos."),
          QStringLiteral("No se compactó correctamente la base de datos CPostal.mdb"), kFracaso}},
    };
    FechaFija fecha(QDate(2025, 6, 1));
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        for (const char* base : {"Ventas.mdb", "CPostal.mdb", "Aparatos.mdb", "2025.mdb"})
            creaBase(folder, QString::fromLatin1(base));
        writeFile(folder.file(QStringLiteral("Puente.mdb")));
        PasosCompactacion pasos(c.fallaEn);
        platform::MessageScript script;
        script.answer(c.respuesta);
        MDIPrinc w;
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuCompacta")));
        EXPECT_EQ(pasos.compactadas, c.compactadas);
        EXPECT_EQ(script.texts(), QStringList{kPreguntaCompacta} + c.textos);
        EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(script.shown()[0].icon, MsgIcon::Question);
        EXPECT_EQ(script.shown().back().icon, c.respuesta == MsgResult::No ? MsgIcon::Question
                                              : c.fallaEn ? MsgIcon::Critical : MsgIcon::Information);
        EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("Puente.mdb")))) << "deleted whatever the answer";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone";
    }
}

TEST(Compactacion, MissingDatabaseOfTheNewYearStopsTheChain)
{
    FechaFija fecha(QDate(2025, 1, 3));
    testing_support::TempDataFolder folder;
    for (const char* base : {"Ventas.mdb", "CPostal.mdb", "Aparatos.mdb", "2024.mdb"})
        creaBase(folder, QString::fromLatin1(base));
    platform::MessageScript script;
    script.answer(MsgResult::Yes);
    Principal::Compacta_Bases();
    const QStringList textos = script.texts();
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos[2], QStringLiteral("No se compactó correctamente la base de datos 2025.mdb"));
    EXPECT_EQ(textos[3], kFracaso);
}
