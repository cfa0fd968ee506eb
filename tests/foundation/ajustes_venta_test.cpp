/*
 * Checks settings that live in small text files of the data folder, and the launching of desktop
 * tools, by calling the real functions and comparing file bytes, returned values, messages and
 * started programs. Each case builds its own temporary folder, so a file written by one case
 * cannot decide the next. Openers and the program starter are process-wide hooks: small guard
 * objects install recording versions and clear them when they go out of scope. Messages are
 * answered by a script object, which has to exist before the call that may ask something.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/herramientas.h"
#include "foundation/ajustes_venta.h"
#include "foundation/modo_tactil.h"
#include "foundation/programas.h"
#include "platform/messages.h"
#include "platform/processes.h"

using namespace testing_support;
using platform::MessageScript;
using platform::MsgResult;

namespace {

const QString kPreguntaTactil = QStringLiteral("¿Desea trabajar en modo táctil?");

// The openers of both sales windows, recording which one ran; removed at the end.
struct AperturasVentaPrueba {
    // The stored lambdas keep a pointer to this object, so it must stay in place and alive for as
    // long as an opener may be called.
    AperturasVentaPrueba()
    {
        Basico::Aperturas().Abre_Tickets = [this] { abiertas << QStringLiteral("clasica"); };
        Basico::Aperturas().Abre_Tactil = [this] { abiertas << QStringLiteral("tactil"); };
    }
    // Assigning an empty set clears both openers at once. Without it they would point to a
    // destroyed object, and OpenersNeedBothSalesWindows, which starts by expecting no opener,
    // would depend on the order of the tests.
    ~AperturasVentaPrueba() { Basico::Aperturas() = {}; }
    QStringList abiertas;
};

} // namespace

TEST(AjustesVenta, VouchersFollowTheReturnsFile)
{
    // Blanks around the value are ignored, and just "1" or a missing file turns vouchers off. An
    // existing but empty file is not the same as a missing one: it gives vouchers, as does text
    // that is no number.
    const struct {
        const char* contenido;   // nullptr: no file
        bool vales;
    } casos[] = {{nullptr, false}, {" 0 \r\n", true}, {" 1 \r\n", false}, {"1", false}, {" 2 \r\n", true},
                 {"si\r\n", true}, {"", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido ? c.contenido : "(none)");
        TempDataFolder folder;
        if (c.contenido)
            writeFile(folder.file(QStringLiteral("Devoluciones.ini")), c.contenido);
        EXPECT_EQ(Principal::Usa_Vales(), c.vales);
    }
}

TEST(AjustesVenta, ReturnsSettingWritesZeroForVouchersOneForRefunds)
{
    TempDataFolder folder;
    ASSERT_TRUE(Principal::Graba_Devoluciones(true));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Devoluciones.ini"))), QByteArray(" 0 \r\n"));
    EXPECT_TRUE(Principal::Usa_Vales());
    // The second write goes to the same folder, so it also proves that the old content is replaced
    // and that the next read sees the new value.
    ASSERT_TRUE(Principal::Graba_Devoluciones(false));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Devoluciones.ini"))), QByteArray(" 1 \r\n"));
    EXPECT_FALSE(Principal::Usa_Vales());
}

// A decimal comma keeps its decimals (it was cut at the comma before).
TEST(AjustesVenta, DefaultDiscountKeepsWhatWasTyped)
{
    // The typed text is reduced to a number with a decimal point before it is stored: "12,25 %"
    // loses the sign and becomes "12.25". Text without a number, or none at all, is stored as "0"
    // and still counts as a successful save.
    const struct {
        const char* tecleado;
        const char* guardado;
        double valor;
    } casos[] = {{"7.5", "7.5", 7.5}, {"7,5", "7.5", 7.5}, {"12,25 %", "12.25", 12.25}, {"abc", "0", 0.0},
                 {"", "0", 0.0}, {"10", "10", 10.0}, {"0.3", "0.3", 0.3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        TempDataFolder folder;
        ASSERT_TRUE(Principal::Graba_Descuento_Defecto(QString::fromUtf8(c.tecleado)));
        EXPECT_EQ(readFile(folder.file(QStringLiteral("Descuento.ini"))), QByteArray(c.guardado) + "\r\n");
        // Compared in single precision, so that a value such as 0.3, which has no exact binary
        // form, passes whatever the width of the returned type.
        EXPECT_FLOAT_EQ(Universal::Descuento_Defecto(), c.valor);
        EXPECT_EQ(Principal::Texto_Descuento_Defecto(), QString::fromLatin1(c.guardado));
    }
}

// A discount is a percentage from 0 to 100: beyond it nothing is written, and a file that holds
// one gives no discount.
TEST(AjustesVenta, DefaultDiscountWithinZeroToHundred)
{
    // Both limits are allowed, and the check comes after the comma is understood: "100,01" is
    // 100.01 and is refused, not cut to 100.
    const struct {
        const char* tecleado;
        bool guardado;
    } casos[] = {{"150", false}, {"-5", false}, {"100,01", false}, {"100", true}, {"0", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        TempDataFolder folder;
        // A known earlier discount lets a refusal be told from a write: after "150" the file must
        // still hold 4.
        writeFile(folder.file(QStringLiteral("Descuento.ini")), "4\r\n");
        EXPECT_EQ(Principal::Graba_Descuento_Defecto(QString::fromUtf8(c.tecleado)), c.guardado);
        // The accepted inputs are stored just as typed, so the input serves as the expected text.
        // A new case with a comma would need its own expected value.
        const QByteArray esperado = c.guardado ? QByteArray(c.tecleado) + "\r\n" : QByteArray("4\r\n");
        EXPECT_EQ(readFile(folder.file(QStringLiteral("Descuento.ini"))), esperado);
    }
    // Out of range on reading means no discount, not the nearest limit: 150 gives 0 and not 100.
    const struct {
        const char* fichero;
        double valor;
    } leidos[] = {{"150\r\n", 0}, {"-5\r\n", 0}, {"100\r\n", 100}, {"1e300\r\n", 0}};
    for (const auto& l : leidos) {
        TempDataFolder folder;
        writeFile(folder.file(QStringLiteral("Descuento.ini")), l.fichero);
        EXPECT_EQ(Universal::Descuento_Defecto(), l.valor) << l.fichero;
    }
}

TEST(AjustesVenta, DefaultDiscountWithoutFileIsZero)
{
    TempDataFolder folder;
    EXPECT_EQ(Universal::Descuento_Defecto(), 0.0);
    EXPECT_EQ(Principal::Texto_Descuento_Defecto(), QStringLiteral("0"));
    // The name is in another letter case on purpose: the file must be found even where the file
    // system tells cases apart. Reading again in the same folder also shows that the earlier
    // absence was not remembered.
    writeFile(folder.file(QStringLiteral("descuento.INI")), " 4.25 \r\n");
    EXPECT_FLOAT_EQ(Universal::Descuento_Defecto(), 4.25);
}

TEST(ModoTactil, FirstLineDecidesTheMode)
{
    // The first line is compared as a number, so "1.0" is touch mode like "1". In "\r\n1\r\n" the
    // first line is empty, and the 1 below it does not count: classic.
    const struct {
        const char* contenido;
        bool clasico;
    } casos[] = {{"1\r\n", false}, {" 1 \r\n", false}, {"1.0\r\n", false}, {"\t1", false},
                 {"0\r\n", true}, {"2\r\n", true}, {"si\r\n", true}, {"\r\n1\r\n", true}, {"", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido);
        TempDataFolder folder;
        writeFile(folder.file(QStringLiteral("Modo_Tactil.ini")), c.contenido);
        MessageScript script;   // nothing is asked when the file exists
        EXPECT_EQ(Basico::Modo_Clasico(), c.clasico);
    }
}

TEST(ModoTactil, UnchosenModeIsAskedOnceAndStored)
{
    const struct {
        MsgResult respuesta;
        const char* fichero;
        const char* abierta;
    } casos[] = {{MsgResult::Yes, " 1 \r\n", "tactil"}, {MsgResult::No, " 0 \r\n", "clasica"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.abierta);
        TempDataFolder folder;
        AperturasVentaPrueba aperturas;
        MessageScript script;
        script.answer(c.respuesta);
        Basico::Abre_Ventas();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, kPreguntaTactil);
        EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Question);
        EXPECT_EQ(script.shown()[0].title, platform::defaultTitle());
        EXPECT_EQ(script.shown()[0].defaultButton, 1);   // No
        EXPECT_EQ(readFile(folder.file(QStringLiteral("Modo_Tactil.ini"))), QByteArray(c.fichero));
        Basico::Abre_Ventas();   // asks nothing the second time
        EXPECT_EQ(script.shown().size(), 1u);
        // The opener runs on both calls, the second time from the stored answer: Yes gives
        // "tactil" twice.
        EXPECT_EQ(aperturas.abiertas, QStringList({QString::fromLatin1(c.abierta), QString::fromLatin1(c.abierta)}));
    }
}

// A folder in the file's place is a damaged file, named once, never a missing one to ask about.
TEST(ModoTactil, AFolderInTheFilesPlaceGivesClassicAndIsNamed)
{
    TempDataFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("Modo_Tactil.ini"));
    MessageScript script;
    script.acceptNotices();
    EXPECT_TRUE(Basico::Modo_Clasico());
    // The repeated call must give the same mode without adding a second notice, which the count
    // below checks.
    EXPECT_TRUE(Basico::Modo_Clasico());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("El fichero %1 es una carpeta")
                                                      .arg(folder.file(QStringLiteral("Modo_Tactil.ini")))));
}

TEST(ModoTactil, SavedModeSwitchesBothWays)
{
    TempDataFolder folder;
    ASSERT_TRUE(Basico::Graba_Modo_Tactil(true));
    EXPECT_FALSE(Basico::Modo_Clasico());
    ASSERT_TRUE(Basico::Graba_Modo_Tactil(false));
    EXPECT_TRUE(Basico::Modo_Clasico());
}

TEST(ModoTactil, OpenersNeedBothSalesWindows)
{
    // Relies on earlier tests having cleared the openers.
    EXPECT_FALSE(Basico::Hay_Ventana_Ventas());
    Basico::Abre_Tickets();   // nothing installed: nothing happens
    Basico::Abre_Tactil();
    Basico::Aperturas().Abre_Tactil = [] {};
    EXPECT_FALSE(Basico::Hay_Ventana_Ventas());
    Basico::Aperturas().Abre_Tickets = [] {};
    EXPECT_TRUE(Basico::Hay_Ventana_Ventas());
    // No guard object is used here, so the openers are cleared by hand. The checks above are
    // EXPECT, which lets the test reach this line even when one fails.
    Basico::Aperturas() = {};
}

namespace {

// One row per tool: the function that opens it, a desktop program it accepts, the fallback
// script's file name, and the full message when neither exists.
struct CasoHerramientaEscritorio {
    void (*abre)();
    const char* programa;   // one of the desktop's programs for it
    const char* guion;
    const char* aviso;
};

const CasoHerramientaEscritorio kHerramientasEscritorio[] = {
    {Basico::Abre_Bloc_Notas, "mousepad", "bloc_notas.sh",
     "No se encuentra ningún editor de textos. Instale uno, por ejemplo el paquete gnome-text-editor o mousepad."},
    {Basico::Abre_Calculadora, "galculator", "calculadora.sh",
     "No se encuentra ninguna calculadora. Instale una, por ejemplo el paquete gnome-calculator o galculator."},
    {Basico::Abre_Teclado, "onboard", "teclado.sh",
     "No se encuentra el teclado en pantalla. Instale el paquete onboard."},
};

// Replaces the real start of programs: each request is noted as one line, program and arguments
// joined by spaces, and reported as started, so nothing is launched.
struct ArrancadosHerramientas {
    ArrancadosHerramientas()
    {
        platform::setProgramStarter([this](const QString& programa, const QStringList& argumentos, const QString&) {
            lista << (QStringList{programa} + argumentos).join(u' ');
            return true;
        });
    }
    // The starter holds a pointer to this object and must be removed before the list is gone.
    ~ArrancadosHerramientas() { platform::setProgramStarter({}); }
    QStringList lista;
};

} // namespace

TEST(Herramientas, DesktopProgramFromThePathElseTheInstallationScriptElseAMessage)
{
    for (const auto& h : kHerramientasEscritorio) {
        SCOPED_TRACE(h.programa);
        TempDataFolder folder;
        CarpetasHerramientas carpetas;
        ArrancadosHerramientas arrancados;
        MessageScript script;

        // Neither: the user is told what to install.
        script.answer(MsgResult::Ok);
        h.abre();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QString::fromUtf8(h.aviso));
        EXPECT_TRUE(arrancados.lista.isEmpty());

        // The installation's script of the program folder (run by the shell).
        CarpetasHerramientas::instala(carpetas.programa(QString::fromLatin1(h.guion)), false);
        // The script was installed without execute permission, so it can run only as an argument
        // of /bin/sh.
        h.abre();
        // The desktop's program, found on the PATH, comes first.
        CarpetasHerramientas::instala(carpetas.sistema(QString::fromLatin1(h.programa)));
        h.abre();
        // The list gathers both launches in order. The last call adds one entry although the
        // script is still there: the fallback is not started as well.
        EXPECT_EQ(arrancados.lista,
                  QStringList({QStringLiteral("/bin/sh ") + carpetas.programa(QString::fromLatin1(h.guion)),
                               carpetas.sistema(QString::fromLatin1(h.programa))}));
    }
}

// A program of the data folder, or of a relative PATH entry, never runs.
TEST(Herramientas, NeverRunFromTheDataFolder)
{
    TempDataFolder folder;
    CarpetasHerramientas carpetas;
    QDir(folder.path()).mkdir(QStringLiteral("bin"));
    // Runnable copies are placed under each name the keyboard opener would look for, so a wrong
    // search would find something to start.
    CarpetasHerramientas::instala(folder.file(QStringLiteral("onboard")));
    CarpetasHerramientas::instala(folder.file(QStringLiteral("bin/onboard")));
    CarpetasHerramientas::instala(folder.file(QStringLiteral("teclado.sh")));
    qputenv("PATH", (folder.path() + QStringLiteral(":") + folder.file(QStringLiteral("bin")) + QStringLiteral(":.:bin"))
                        .toLocal8Bit());
    // With the data folder as current folder, the entries "." and "bin" lead to the planted
    // copies. From elsewhere they would point to other places and prove nothing.
    testing_support::CurrentFolder enDatos(folder.path());
    // All four PATH entries are dropped, two for lying in the data folder and two for being
    // relative, which leaves just the program folder.
    EXPECT_EQ(Basico::Carpetas_Herramientas(), QStringList({QDir::cleanPath(carpetas.carpetaPrograma())}));

    ArrancadosHerramientas arrancados;
    MessageScript script;
    script.answer(MsgResult::Ok);
    Basico::Abre_Teclado();
    EXPECT_TRUE(arrancados.lista.isEmpty());
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("No se encuentra el teclado en pantalla. Instale el paquete onboard.")}));
}

TEST(Herramientas, AProgramThatIsNotExecutableIsPassedOver)
{
    TempDataFolder folder;
    CarpetasHerramientas carpetas;
    // Both calculators are in the same folder, but this one lacks execute permission. The search
    // must go on to the next known name instead of stopping at the first file found.
    CarpetasHerramientas::instala(carpetas.sistema(QStringLiteral("gnome-calculator")), false);
    CarpetasHerramientas::instala(carpetas.sistema(QStringLiteral("kcalc")));
    ArrancadosHerramientas arrancados;
    Basico::Abre_Calculadora();
    EXPECT_EQ(arrancados.lista, QStringList({carpetas.sistema(QStringLiteral("kcalc"))}));
}
