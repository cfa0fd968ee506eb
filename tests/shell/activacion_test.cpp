/*
 * Runs the main window's activation against recorders and checks which steps happen, in what
 * order, and how settings files, the seller's profile and dialog answers change them. A helper
 * object fills the window's callbacks and the global hook tables with lambdas that append a word
 * to one list, and the tests compare that list with the expected one. The data folder and its
 * files have to be in place before the activation runs, because they decide its path. The last two
 * tests call the start question and the refunds question directly and check the file each answer
 * leaves.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "foundation/modo_tactil.h"
#include "masters/Empresa.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "shell/Activacion.h"
#include "shell/Ajustes.h"
#include "shell/Inicio.h"

using namespace testing_support;
using platform::MessageScript;
using platform::MsgResult;

namespace {

const QString kPreguntaConfIni = QStringLiteral(
    "¿Desea iniciar automáticamente el formulario de Tickets al acceder al programa?\r\n"
    "Podrá cambiar más tarde esta opción desde Configuraciones>Configurar inicio.");

// Every step of the activation recorded in order: the window's steps and the other areas'
// windows; the first activation armed with the background; all given back at the end.
class ActivacionPrueba {
public:
    explicit ActivacionPrueba(const QString& perfil = QString())
    {
        // Both flags are global and the activation clears them, so each new object has to arm them
        // again for its own run.
        Principal::Primera_Activacion = true;
        Principal::Mostrar_Fondo = true;
        Basico::Perfil_Actual = perfil;
        // Builds a callback that appends its word when the step runs, so the list shows call order
        // and not installation order. The lambda keeps the bare pointer, which is why the words
        // passed are string literals, and it keeps `this`, which ties every installed hook to the
        // life of this object.
        auto paso = [this](const char* nombre) { return [this, nombre] { pasos << QString::fromLatin1(nombre); }; };
        m_ventana.Muestra_Licencia = paso("licencia");
        m_ventana.Configura_Empresa = paso("empresa");
        m_ventana.Configura_Monedas = paso("monedas");
        m_ventana.Configura_Impuestos = paso("impuestos");
        m_ventana.Muestra_Barra = paso("barra");
        // The path is recorded together with the step, so a test can tell which picture was chosen
        // as well as that one was shown.
        m_ventana.Muestra_Fondo = [this](const QString& ruta) { pasos << QStringLiteral("fondo ") + ruta; };
        m_ventana.Muestra_Consejos = paso("consejos");
        m_ventana.Ajusta_Barra = paso("ajusta");
        m_ventana.Muestra_Barra_Lateral = paso("lateral");
        auto& g = Principal::Ganchos();
        g.Construye_Menu_Botones = paso("botones");
        g.Mensaje_Visor_Bienvenida = paso("visor");
        g.Asistente_Inicio = paso("asistente");
        g.Configura_Cursor = paso("cursor");
        g.Cursor_Rapido = paso("rapido");
        // Unlike the other hooks this one answers a question: its result decides whether "agenda"
        // follows. The member is read when the hook runs, so a test may change it after
        // construction.
        g.Inicia_Agenda = [this] {
            pasos << QStringLiteral("inicia_agenda");
            return agendaAlInicio;
        };
        g.Entra_Agenda = paso("agenda");
        g.Pedidos_Inicio = paso("pedidos");
        g.Avisos_Inicio = paso("avisos");
        Basico::Aperturas().Abre_Tickets = paso("tickets");
        Basico::Aperturas().Abre_Tactil = paso("tactil");
    }
    ~ActivacionPrueba()
    {
        // The hook tables outlive this object and their lambdas point into it. Emptying them here
        // keeps a later test from calling into a destroyed recorder, and the flags and profile go
        // back to neutral values for the same reason.
        Principal::Ganchos() = {};
        Basico::Aperturas() = {};
        Principal::Primera_Activacion = false;
        Principal::Mostrar_Fondo = false;
        Basico::Perfil_Actual.clear();
    }
    void activa() { Principal::Activa_Principal(m_ventana); }

    QStringList pasos;
    // True gives the usual sequence, with "agenda" right after "inicia_agenda"; false leaves
    // "agenda" out.
    bool agendaAlInicio = true;

private:
    Principal::Pasos_Activacion m_ventana;
};

// Tail shared by the starts of a seller without restrictions. "barra" is not here because it
// belongs to the first configuration, where it comes just before "rapido".
const QStringList kPasosFinalesActivacion = {"rapido", "ajusta", "lateral", "inicia_agenda", "agenda"};

} // namespace

TEST(Activacion, FirstRunConfiguresInOrderThenTheUsualSteps)
{
    // The folder holds no "ConfIni.ini", and that absence is what makes this start a first run.
    TempDataFolder folder;
    // Put here so that its removal by the first run can be checked below.
    writeFile(folder.file(QStringLiteral("System.mdb")));
    ActivacionPrueba prueba;
    MessageScript script;
    // The answers are used in the order the dialogs appear: Ok to the initial notice, Yes to the
    // start question, Ok to the final notice, No to touch mode. The Yes matters twice: it writes
    // "1" to "ConfIni.ini", and the same activation then opens the sales window, which raises the
    // fourth dialog.
    script.answer(MsgResult::Ok).answer(MsgResult::Yes).answer(MsgResult::Ok).answer(MsgResult::No);
    prueba.activa();

    EXPECT_EQ(prueba.pasos, QStringList({"botones", "visor", "asistente", "licencia", "empresa", "cursor", "monedas", "impuestos",
                                         "barra", "rapido", "ajusta", "lateral", "inicia_agenda", "agenda", "tickets",
                                         "pedidos", "avisos"}));
    // An ASSERT, since the checks below index up to entry 3 and would read past the end of a
    // shorter list.
    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[0].text, Principal::Mensaje_Configuracion_Inicial());
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(script.shown()[1].text, kPreguntaConfIni);
    EXPECT_EQ(script.shown()[1].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(script.shown()[2].text, Principal::Mensaje_Configuracion_Final());
    // The sales window asks the touch mode the first time: No is the classic window.
    EXPECT_EQ(script.shown()[3].text, QStringLiteral("¿Desea trabajar en modo táctil?"));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("ConfIni.ini"))), QByteArray("1\r\n"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("System.mdb"))));
    EXPECT_FALSE(Principal::Primera_Activacion);
    EXPECT_FALSE(Principal::Mostrar_Fondo);

    // A later activation does nothing.
    prueba.pasos.clear();
    // Primera_Activacion is now false, so although the hooks are still installed none of them is
    // called.
    prueba.activa();
    EXPECT_TRUE(prueba.pasos.isEmpty());
}

// A data folder that already holds the shop's identity is not asked for it again.
TEST(Activacion, FirstRunWithTheIdentityStoredDoesNotAskIt)
{
    TempDataFolder folder;
    // Has to come after the temporary folder and before the activation, which looks for the stored
    // identity to decide on the "empresa" step.
    ASSERT_TRUE(Empresa::Graba({"Ferretería Núñez", "B12345678", "", "", "", ""}));
    ActivacionPrueba prueba;
    MessageScript script;
    // Three answers are enough here: No to the start question keeps the sales window closed, so
    // the touch mode question does not come up.
    script.answer(MsgResult::Ok).answer(MsgResult::No).answer(MsgResult::Ok);
    prueba.activa();
    EXPECT_FALSE(prueba.pasos.contains(QStringLiteral("empresa")));
    EXPECT_TRUE(prueba.pasos.contains(QStringLiteral("licencia")));
    EXPECT_TRUE(prueba.pasos.contains(QStringLiteral("monedas")));
}

TEST(Activacion, LaterStartsSkipTheConfigurationAndOpenTheSalesWindowBySetting)
{
    // The presence of "ConfIni.ini" skips the configuration, and its content decides on the sales
    // window. The empty file shows the difference: no "licencia" or "empresa" step runs, yet no
    // sales window opens either. Spaces around the 1 are ignored, and "Modo_Tactil.ini" picks the
    // window, 1 for "tactil" and 0 for "tickets".
    const struct {
        const char* confIni;
        const char* modo;   // "Modo_Tactil.ini"
        const char* ventana;   // "" none
    } casos[] = {{"0\r\n", "1", ""}, {"1\r\n", "1", "tactil"}, {"1\r\n", "0", "tickets"}, {" 1 \r\n", "0", "tickets"},
                 {"", "1", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.confIni);
        TempDataFolder folder;
        writeFile(folder.file(QStringLiteral("ConfIni.ini")), c.confIni);
        writeFile(folder.file(QStringLiteral("Modo_Tactil.ini")), c.modo);
        ActivacionPrueba prueba;
        MessageScript script;
        prueba.activa();
        QStringList esperados = QStringList({"botones", "visor", "asistente"}) + kPasosFinalesActivacion;
        // The sales window comes after the agenda and before the orders and notices, so it is
        // inserted between the two. For "1" with mode "0" the list ends "agenda", "tickets",
        // "pedidos", "avisos".
        if (*c.ventana)
            esperados << QString::fromLatin1(c.ventana);
        esperados << QStringLiteral("pedidos") << QStringLiteral("avisos");
        EXPECT_EQ(prueba.pasos, esperados);
    }
}

// Told by the rights of the profile, not by one literal profile.
TEST(Activacion, RestrictedSellerGetsNoAgendaProposalOrNoticesButTheSalesWindow)
{
    // In these cases a profile is restricted when its ones stand in the first or third place and
    // nowhere else: "10110000000" has a further one in the fourth place and is not. A space does
    // not count as a right. The empty profile and the one-character "1" are not restricted.
    const struct {
        const char* perfil;
        bool restringido;
    } casos[] = {{"10100000000", true},  {"10000000000", true},  {"00100000000", true}, {"1010000000 0", true},
                 {"11100000000", false}, {"10100000001", false}, {"", false},           {"1", false},
                 {"11111111111", false}, {"10110000000", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        EXPECT_EQ(Vendedores::Vendedor_Restringido(QString::fromLatin1(c.perfil)), c.restringido);
    }

    TempDataFolder folder;
    writeFile(folder.file(QStringLiteral("ConfIni.ini")), "1\r\n");
    writeFile(folder.file(QStringLiteral("Modo_Tactil.ini")), "0\r\n");
    // The agenda hook still runs and returns true, so it is the profile that drops "agenda",
    // "pedidos" and "avisos". "tickets" stays because "ConfIni.ini" holds 1.
    ActivacionPrueba prueba(Vendedores::Perfil_Restringido);
    MessageScript script;
    prueba.activa();
    EXPECT_EQ(prueba.pasos, QStringList({"botones", "visor", "asistente", "rapido", "ajusta", "lateral",
                                         "inicia_agenda", "tickets"}));
}

TEST(Activacion, AgendaOnlyWhenSetForTheStart)
{
    TempDataFolder folder;
    writeFile(folder.file(QStringLiteral("ConfIni.ini")), "0\r\n");
    ActivacionPrueba prueba;
    // Takes effect although the hooks are already installed, as the hook reads the member when
    // called. The orders step must not depend on this answer.
    prueba.agendaAlInicio = false;
    prueba.activa();
    EXPECT_FALSE(prueba.pasos.contains(QStringLiteral("agenda")));
    EXPECT_TRUE(prueba.pasos.contains(QStringLiteral("pedidos")));
}

// Without the other areas' windows every one of their steps is without effect, and with no
// sales window the touch mode is not even asked.
TEST(Activacion, StepsOfWindowsNotInstalledDoNothing)
{
    TempDataFolder folder;
    writeFile(folder.file(QStringLiteral("ConfIni.ini")), "1\r\n");
    ActivacionPrueba prueba;
    // Emptied after construction, which had just filled them. The window's own callbacks remain,
    // so "ajusta" and "lateral" are still recorded.
    Principal::Ganchos() = {};
    Basico::Aperturas() = {};
    MessageScript script;
    prueba.activa();
    EXPECT_EQ(prueba.pasos, QStringList({"ajusta", "lateral"}));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Modo_Tactil.ini"))));
}

TEST(Activacion, BackgroundAndTipsOnlyOnceAndOnlyWhenSet)
{
    const struct {
        // The first line names the picture, and the step runs only if that file exists: "otro.jpg"
        // is named but not made, so nothing is shown. A blank line means no picture even with
        // "logo.jpg" in the folder, and surrounding quotes are removed.
        const char* fondo;       // "Fondo.ini"; nullptr: none
        const char* imagen;      // picture file made in the data folder; nullptr: none
        // Tips need a first value of 1, with spaces allowed: " 1 " shows them, while "0", "2" and
        // a missing file do not.
        const char* confcon;     // nullptr: none
        QStringList esperados;
    } casos[] = {
        {"logo.jpg\r\n", "logo.jpg", "1\r\n 3 \r\n 12 \r\n", {"fondo logo.jpg", "consejos"}},
        {"otro.jpg\r\n", "logo.jpg", "0\r\n", {}},
        {nullptr, nullptr, " 1 ", {"consejos"}},
        {"\r\n", "logo.jpg", "2", {}},
        // A path holding a comma is still the whole path.
        {"fotos, tienda.jpg\r\n", "fotos, tienda.jpg", nullptr, {"fondo fotos, tienda.jpg"}},
        {"\"fotos, tienda.jpg\"\r\n", "fotos, tienda.jpg", nullptr, {"fondo fotos, tienda.jpg"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fondo ? c.fondo : "(none)");
        TempDataFolder folder;
        writeFile(folder.file(QStringLiteral("ConfIni.ini")), "0\r\n");
        if (c.fondo)
            writeFile(folder.file(QStringLiteral("Fondo.ini")), c.fondo);
        if (c.imagen)
            writeFile(folder.file(QString::fromLatin1(c.imagen)), "x");
        if (c.confcon)
            writeFile(folder.file(QStringLiteral("confcon.txt")), c.confcon);
        ActivacionPrueba prueba;
        // Leaves just the window's callbacks, so the expected lists stay short. The sales openings
        // are still installed, but the 0 in "ConfIni.ini" keeps them out.
        Principal::Ganchos() = {};
        prueba.activa();
        EXPECT_EQ(prueba.pasos, c.esperados + QStringList({"ajusta", "lateral"}));

        // Without Mostrar_Fondo neither is shown.
        prueba.pasos.clear();
        // Only this flag is armed again. Mostrar_Fondo was cleared by the first run, so the same
        // files now bring neither picture nor tips.
        Principal::Primera_Activacion = true;
        prueba.activa();
        EXPECT_EQ(prueba.pasos, QStringList({"ajusta", "lateral"}));
    }
}

TEST(Activacion, BackgroundPathWithADriveOrAFolderIsTakenAsWritten)
{
    TempDataFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("imagenes"));
    // The name on disk differs from the setting in case and separator, yet the setting's own text
    // is what must come back.
    writeFile(folder.file(QStringLiteral("imagenes/Fondo1.JPG")), "x");
    writeFile(folder.file(QStringLiteral("Fondo.ini")), "imagenes\\fondo1.jpg\r\n");
    EXPECT_EQ(Principal::Ruta_Fondo(), QStringLiteral("imagenes\\fondo1.jpg"));
    // Spaces around the path are trimmed and the second line is ignored. The path is returned
    // although the test makes no such file.
    writeFile(folder.file(QStringLiteral("Fondo.ini")), "  C:\\Fotos\\a.jpg  \r\nsegunda\r\n");
    EXPECT_EQ(Principal::Ruta_Fondo(), QStringLiteral("C:\\Fotos\\a.jpg"));
    QFile::remove(folder.file(QStringLiteral("Fondo.ini")));
    EXPECT_FALSE(Principal::Ruta_Fondo());
}

TEST(ConfiguraInicio, AnswerWritesOneOrZero)
{
    // Cancel is stored like No, so closing the question also settles it.
    const std::pair<MsgResult, const char*> casos[] = {
        {MsgResult::Yes, "1\r\n"}, {MsgResult::No, "0\r\n"}, {MsgResult::Cancel, "0\r\n"}};
    for (const auto& [respuesta, fichero] : casos) {
        SCOPED_TRACE(fichero);
        TempDataFolder folder;
        // Must be checked before the question runs, since the answer writes the file that marks
        // the start as configured.
        EXPECT_FALSE(Principal::Inicio_Configurado());
        MessageScript script;
        script.answer(respuesta);
        Principal::Configura_Inicio();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, kPreguntaConfIni);
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Question);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(readFile(folder.file(QStringLiteral("ConfIni.ini"))), QByteArray(fichero));
        // True for "0" as well: having answered counts here, while Ventas_Al_Inicio tells which
        // answer it was.
        EXPECT_TRUE(Principal::Inicio_Configurado());
        EXPECT_EQ(Principal::Ventas_Al_Inicio(), respuesta == MsgResult::Yes);
    }
}

TEST(ConfiguraDevoluciones, YesMeansVouchers)
{
    const std::pair<MsgResult, bool> casos[] = {{MsgResult::Yes, true}, {MsgResult::No, false}};
    for (const auto& [respuesta, vales] : casos) {
        TempDataFolder folder;
        MessageScript script;
        script.answer(respuesta);
        Principal::Configura_Devoluciones();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("¿Desea usar vales de devolución en vez de abonarlas?"));
        EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(script.shown()[0].title, platform::defaultTitle());
        // The stored value is the reverse of the answer: Yes to vouchers writes 0 and No writes 1,
        // with a space on each side.
        EXPECT_EQ(readFile(folder.file(QStringLiteral("Devoluciones.ini"))), vales ? QByteArray(" 0 \r\n") : QByteArray(" 1 \r\n"));
    }
}
