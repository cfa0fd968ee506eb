#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Acceso.h"
#include "shell/Inicio.h"
#include "shell/Password.h"
#include "shell/Salida.h"
#include "shell/windows/EnlacesPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmAcceso.h"
#include "shell/windows/frmBienv.h"
#include "shell_fixture.h"

using namespace shell_testing;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

const QString kApertura = QStringLiteral("|201603030905|1");

// The start-up as the program wires it, on 3 March 2016 with a 1280-pixel screen and no other
// instance running; the end of the program is counted instead of leaving the event loop.
class Arranque {
public:
    Arranque()
        : m_previos(Acceso::Enlaces())
    {
        platform::Clock::set(QDateTime(QDate(2016, 3, 3), QTime(9, 5, 40)));
        Acceso::Reinicia_Programa();
        Principal::Conecta_Enlaces();
        Acceso::Enlaces().Termina = [this] { ++terminado; };
        Principal::Entorno().anchoPantalla = [] { return 1280; };
        Principal::Entorno().otraInstancia = [] { return false; };
    }
    ~Arranque()
    {
        if (MDIPrinc* w = principal()) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w;
        }
        if (frmAcceso* l = login()) {
            l->setAttribute(Qt::WA_DeleteOnClose, false);
            delete l;
        }
        Acceso::Enlaces() = m_previos;
        Acceso::Reinicia_Programa();
        Principal::Entorno() = {};
        Principal::Primera_Activacion = false;
        Principal::Mostrar_Fondo = false;
        platform::Clock::reset();
        Basico::Vendedor_Actual.clear();
        Basico::Perfil_Actual.clear();
    }
    MDIPrinc* principal() const { return Principal::Ventana_Principal(); }
    static frmAcceso* login()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<frmAcceso*>(w); a && a->isVisible())
                return a;
        return nullptr;
    }
    bool principalVisible() const { return principal() && principal()->isVisible(); }

    int terminado = 0;

private:
    Acceso::Enlaces_Principal m_previos;
};

QStringList menusVisibles(MDIPrinc* w)
{
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    return menus;
}

// "Ventas.mdb" of an installation already upgraded, with the sellers given.
void creaVentasActual(const TempDataFolder& folder, const std::vector<Vendedor>& vendedores)
{
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual()));
    for (const auto& v : vendedores)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores (Nombre, Perfil, Password) VALUES (?, ?, ?)"),
                                {v.nombre, v.perfil, v.password}));
}

bool existe(const TempDataFolder& folder, const char* nombre)
{
    return QFile::exists(folder.file(QString::fromLatin1(nombre)));
}

} // namespace

TEST(Arranque, EmptyFolderOpensTheMainWindowWithItsMenusAndFiles)
{
    TempDataFolder folder;
    writeFile(folder.file(QStringLiteral("asat.ini")), "IVA,21,R.E.,5.2,15");
    Lanzamientos lanzados;
    platform::MessageScript script;
    Arranque arranque;
    frmBienv::Abre_Acceso();

    ASSERT_TRUE(arranque.principalVisible());
    EXPECT_EQ(Arranque::login(), nullptr);
    EXPECT_EQ(menusVisibles(arranque.principal()),
              QStringList({"&Ventas", "&Compras", "C&aja y bancos", "&Ficheros generales", "&Informes",
                           "C&onfiguraciones", "&Utilidades", "&Ayuda", "&Salir"}));
    EXPECT_TRUE(arranque.principal()->control(QStringLiteral("Picture1"))->isVisible());
    for (const char* f : {"Blanco.mdb", "Ventas.mdb", "Cajon.mdb", "2016.mdb", "CPostal.mdb", "Aparatos.mdb", "Ventas.001"})
        EXPECT_TRUE(existe(folder, f)) << f;
    // The upgrade made the openings log before the login wrote to it.
    EXPECT_EQ(aperturas(folder), QStringList({kApertura}));
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'\n').toStdString();
    EXPECT_TRUE(lanzados.programas.isEmpty());
    EXPECT_EQ(arranque.terminado, 0);
    EXPECT_TRUE(Principal::Primera_Activacion);
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(folder.path()).canonicalPath());
    // The default series has no taxes of its own yet: the shipped defaults are loaded.
    EXPECT_EQ(Basico::Nombres_Impuestos[1], QStringLiteral("IVA"));
    EXPECT_EQ(Basico::Tasas_Impuestos[2], 5.2f);
    Basico::Nombres_Impuestos = {};
    Basico::Tasas_Impuestos = {};
    Basico::Retencion_Impuestos = 0;
}

TEST(Arranque, UpdateMarkerTellsWhyAndEndsBeforeTheMainWindow)
{
    TempDataFolder folder;
    creaVentasActual(folder, {});
    writeFile(folder.file(QStringLiteral("Vendaro.new")));
    platform::MessageScript script;
    Arranque arranque;
    frmBienv::Abre_Acceso();

    EXPECT_EQ(arranque.principal(), nullptr);
    EXPECT_EQ(arranque.terminado, 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("Vendaro.new")));
    EXPECT_TRUE(script.shown()[0].text.endsWith(QStringLiteral("El programa no se iniciará hasta que termine la actualización.")));
    // No database tested or made, no closing recorded, no exit copy.
    EXPECT_EQ(aperturas(folder), QStringList({kApertura}));
    for (const char* f : {"Ventas.001", "2016.mdb", "dll.spa", "FijaImpTicket.ini"})
        EXPECT_FALSE(existe(folder, f)) << f;
}

TEST(Arranque, WrongProgramPasswordEndsTheProgramWhateverTheAnswer)
{
    for (const auto respuesta : {platform::MsgResult::No, platform::MsgResult::Yes}) {
        const bool si = respuesta == platform::MsgResult::Yes;
        SCOPED_TRACE(si ? "Yes" : "No");
        TempDataFolder folder;
        creaVentasActual(folder, {});
        ASSERT_TRUE(Password::Graba_Password(QStringLiteral("Secreto")));
        writeFile(folder.file(QStringLiteral("Cierre")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok).answer(respuesta);
        Arranque arranque;
        testing_support::ModalAction modal([](QWidget* prompt) {
            testing_support::control<QLineEdit>(prompt, QStringLiteral("Text1"))->setText(QStringLiteral("secreto"));
            testing_support::click(testing_support::control(prompt, QStringLiteral("Command1")));
        });
        frmBienv::Abre_Acceso();

        EXPECT_EQ(arranque.principal(), nullptr);
        EXPECT_EQ(arranque.terminado, 1);
        EXPECT_EQ(script.texts(), QStringList({QStringLiteral("Password Incorrecto"), Principal::Pregunta_Salir}));
        EXPECT_EQ(lanzados.programas, QStringList({folder.file(QStringLiteral("Cierre"))}));
        // Yes runs the exit sequence; No ends without it.
        QStringList esperadas = {kApertura};
        if (si)
            esperadas << QStringLiteral("|201603030905|0");
        EXPECT_EQ(aperturas(folder), esperadas);
        EXPECT_EQ(existe(folder, "dll.spa"), si);
    }
}

TEST(Arranque, SellerLogsInThenTheMainWindowShowsTheMenusOfTheProfile)
{
    TempDataFolder folder;
    creaVentasActual(folder, {{QStringLiteral("ANA"), Vendedores::Perfil_Restringido,
                         Vendedores::Encripta_Password(QStringLiteral("Clave1"))},
                        {QStringLiteral("JEFE"), QStringLiteral("11111111111"), QVariant()}});
    platform::MessageScript script;
    Arranque arranque;
    frmBienv::Abre_Acceso();

    frmAcceso* login = Arranque::login();
    ASSERT_TRUE(login);
    EXPECT_EQ(arranque.principal(), nullptr);
    EXPECT_TRUE(aperturas(folder).isEmpty());

    testing_support::control<QLineEdit>(login, QStringLiteral("txtPassword"))->setText(QStringLiteral("Clave1"));
    testing_support::click(testing_support::control(login, QStringLiteral("cmdOk")));

    ASSERT_TRUE(arranque.principalVisible());
    EXPECT_EQ(Arranque::login(), nullptr);
    EXPECT_EQ(menusVisibles(arranque.principal()),
              QStringList({"&Ventas", "C&aja y bancos", "&Ficheros generales", "&Ayuda", "&Salir"}));
    EXPECT_EQ(aperturas(folder), QStringList({QStringLiteral("ANA") + kApertura}));
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'\n').toStdString();
    EXPECT_EQ(arranque.terminado, 0);
}
