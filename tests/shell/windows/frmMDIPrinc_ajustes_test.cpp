/*
 * Runs the settings and tool entries of the main window by name through Ejecuta_Comando, or by
 * triggering their menu options and buttons, and checks what they store, open or start. Settings
 * are read back from small files in a temporary data folder. Dialogs are answered by a ModalAction
 * and messages by a MessageScript, both prepared before the command because it waits for them.
 * Windows of other areas are replaced by callbacks in global tables, which must be in place before
 * MDIPrinc is built and emptied after it is gone. The last test checks which tool bar groups
 * remain at a given width.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "common/herramientas.h"
#include "common/window_driver.h"
#include "foundation/modo_tactil.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Activacion.h"
#include "shell/windows/MDIPrinc.h"

using namespace shell_testing;
using namespace testing_support;
using platform::MessageScript;
using platform::MsgResult;

namespace {

// Reads the object names of the windows inside the MDI area, skipping frames without content. Qt
// lists subwindows in creation order by default, so callers can compare the result with the order
// of opening.
QStringList hijasPrincipalAjustes(const MDIPrinc& w)
{
    QStringList nombres;
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
        if (sub->widget())
            nombres << sub->widget()->objectName();
    return nombres;
}

} // namespace

// The discount box shows the stored value; a decimal comma keeps its decimals; cancelling
// stores the previous value again.
TEST(MDIPrincAjustes, DefaultDiscountAskedWithTheStoredValue)
{
    // With no file the box shows 0, and text that is no number, "abc", is stored as 0. The
    // cancelled row still expects 7.5 in the file, so cancelling must not be taken for an empty or
    // zero value.
    const struct {
        const char* antes;     // "Descuento.ini"; nullptr: none
        const char* mostrado;
        const char* tecleado;  // nullptr: cancelled
        const char* guardado;
    } casos[] = {{nullptr, "0", "7,5", "7.5"}, {"7.5\r\n", "7.5", nullptr, "7.5"}, {"3\r\n", "3", "abc", "0"},
                 {"2.25\r\n", "2.25", "10.5", "10.5"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostrado);
        TempDataFolder folder;
        creaVentasPerfiles(folder, {});
        if (c.antes)
            writeFile(folder.file(QStringLiteral("Descuento.ini")), c.antes);
        MessageScript script;
        MDIPrinc w;
        // Filled inside the handler and compared later, because the dialog is closed by the time
        // the command returns.
        QString mostrado, pregunta, titulo;
        ModalAction modal([&](QWidget* d) {
            auto* texto = control<QLineEdit>(d, QStringLiteral("Text1"));
            mostrado = texto->text();
            titulo = d->windowTitle();
            pregunta = control<QLabel>(d, QStringLiteral("Label1"))->text();
            if (!c.tecleado) {
                click(control(d, QStringLiteral("command7")));
                return;
            }
            texto->setText(QString::fromLatin1(c.tecleado));
            click(control(d, QStringLiteral("cmdOk")));
        });
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuDescuento")));
        EXPECT_EQ(mostrado, QString::fromLatin1(c.mostrado));
        EXPECT_EQ(titulo, QStringLiteral("Descuento por defecto"));
        EXPECT_EQ(pregunta, QStringLiteral("Introduzca el descuento por defecto(%):"));
        EXPECT_EQ(readFile(folder.file(QStringLiteral("Descuento.ini"))), QByteArray(c.guardado) + "\r\n");
    }
}

// A default discount outside 0-100 % is told and the stored one stays.
TEST(MDIPrincAjustes, DefaultDiscountOutsideZeroToHundredIsTold)
{
    // One value beyond each end of the range: 150 above 100 and -5 below 0.
    for (const char* tecleado : {"150", "-5"}) {
        SCOPED_TRACE(tecleado);
        TempDataFolder folder;
        creaVentasPerfiles(folder, {});
        // A valid 3 is stored first, so the test can tell that the refused value neither replaces
        // it nor resets it to 0.
        writeFile(folder.file(QStringLiteral("Descuento.ini")), "3\r\n");
        MessageScript script;
        script.answer(MsgResult::Ok);
        MDIPrinc w;
        ModalAction modal([&](QWidget* d) {
            control<QLineEdit>(d, QStringLiteral("Text1"))->setText(QString::fromLatin1(tecleado));
            click(control(d, QStringLiteral("cmdOk")));
        });
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuDescuento")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("«Descuento por defecto» ha de ser un porcentaje de 0 a 100.")});
        EXPECT_EQ(readFile(folder.file(QStringLiteral("Descuento.ini"))), QByteArray("3\r\n"));
    }
}

TEST(MDIPrincAjustes, StartAndReturnsEntriesAskAndStore)
{
    TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    MessageScript script;
    // Answers are used up in order: Cancel goes to the question of mnuConfIni, Yes to that of
    // mnuConfDef. Swapping the two commands below would swap the answers.
    script.answer(MsgResult::Cancel).answer(MsgResult::Yes);
    MDIPrinc w;
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfIni")));
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfDef")));
    EXPECT_EQ(script.shown().size(), 2u);
    // The two files differ in format: this one holds a bare 0, the other a 0 between spaces. The
    // comparison is byte for byte.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("ConfIni.ini"))), QByteArray("0\r\n"));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Devoluciones.ini"))), QByteArray(" 0 \r\n"));
}

// The sales-window entries work once both sales windows are installed.
TEST(MDIPrincAjustes, SalesWindowEntriesFollowTheTouchMode)
{
    TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    QStringList abiertas;
    // The callbacks hold a reference to the local list, so the table has to be emptied before this
    // test returns. The inner block makes sure the window is destroyed before that.
    Basico::Aperturas().Abre_Tickets = [&] { abiertas << QStringLiteral("clasica"); };
    Basico::Aperturas().Abre_Tactil = [&] { abiertas << QStringLiteral("tactil"); };
    {
        MessageScript script;
        script.answer(MsgResult::Yes);
        MDIPrinc w;
        for (const char* nombre : {"pctMenuP(8)", "butG(0)"})
            EXPECT_TRUE(w.control(QString::fromLatin1(nombre))->isEnabled()) << nombre;
        ASSERT_TRUE(w.opcion(QStringLiteral("mnuTickets"))->isEnabled());
        w.opcion(QStringLiteral("mnuTickets"))->trigger();
        click(w.control(QStringLiteral("butG(0)")));
        // Two openings, one from the menu and one from the button, but a single question: the Yes
        // to touch mode is kept for the second, and both lead to the touch window.
        EXPECT_EQ(script.texts(), QStringList({QStringLiteral("¿Desea trabajar en modo táctil?")}));
        EXPECT_EQ(abiertas, QStringList({"tactil", "tactil"}));
    }
    Basico::Aperturas() = {};
}

TEST(MDIPrincAjustes, FastEntryDialogOnceItsAreaInstallsIt)
{
    int abierto = 0;
    // Set before the window is built, since the entry is expected to be enabled from the start. It
    // counts calls through a reference to a local variable, hence the reset before the test ends.
    Principal::Ganchos().Configura_Cursor = [&] { ++abierto; };
    {
        MDIPrinc w;
        ASSERT_TRUE(w.opcion(QStringLiteral("mnuConfCur"))->isEnabled());
        EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuConfCur")));
    }
    Principal::Ganchos() = {};
    EXPECT_EQ(abierto, 1);
}

TEST(MDIPrincAjustes, SmallWindowsOfTheShellOpenFromTheirEntries)
{
    TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    MessageScript script;
    MDIPrinc w;
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuNotas")));
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuContenido")));
    // Both windows stay open side by side as children of the main window, in the order in which
    // they were opened.
    EXPECT_EQ(hijasPrincipalAjustes(w), QStringList({"frmLibreta", "frmCon"}));
    // Opening one again brings the open one forward.
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuNotas")));
    EXPECT_EQ(hijasPrincipalAjustes(w).size(), 2);

    // These two are modal, unlike the ones above, so each needs a handler that closes it with
    // cmdOk before the command can return.
    for (const char* entrada : {"mnuLicencia", "mnuAcercaDe"}) {
        QString vista;
        ModalAction modal([&](QWidget* d) {
            vista = d->objectName();
            click(control(d, QStringLiteral("cmdOk")));
        });
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(entrada)));
        // The expected window name comes from the entry name by changing the prefix: mnuLicencia
        // must open frmLicencia.
        EXPECT_EQ(vista, QString::fromLatin1(entrada).replace(QStringLiteral("mnu"), QStringLiteral("frm")));
    }
}

TEST(MDIPrincAjustes, ToolButtonsAndMenuStartTheHelperPrograms)
{
    TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    // The programs are put in place before any entry runs, so that the paths expected below are
    // known and do not depend on what the machine has installed.
    CarpetasHerramientas carpetas;
    for (const char* programa : {"gnome-text-editor", "gnome-calculator", "onboard"})
        CarpetasHerramientas::instala(carpetas.sistema(QString::fromLatin1(programa)));
    Lanzamientos lanzados;
    MessageScript script;
    MDIPrinc w;
    // A menu entry and its tool button are run in pairs, so the editor and the calculator are each
    // expected twice in a row; pctMenuP(0) starts the on-screen keyboard once.
    for (const char* nombre : {"mnuBloc", "pctMenuP(26)", "mnuCalc", "pctMenuP(27)", "pctMenuP(0)"})
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(nombre))) << nombre;
    const QString editor = carpetas.sistema(QStringLiteral("gnome-text-editor"));
    const QString calculadora = carpetas.sistema(QStringLiteral("gnome-calculator"));
    EXPECT_EQ(lanzados.programas,
              QStringList({editor, editor, calculadora, calculadora, carpetas.sistema(QStringLiteral("onboard"))}));
}

// A window narrower than the tool bar loses the utilities group first, then the cash group.
TEST(MDIPrincAjustes, NarrowWindowFitsTheToolBar)
{
    int derecha = 0;
    int utilidades = 0;
    {
        // A first window is built just to measure the bar, because its width depends on the font
        // and style in use.
        MDIPrinc w;
        QWidget* destino = w.control(QStringLiteral("Picture5"));
        // Right edge of Picture5 in the coordinates of the main window, that is, the width needed
        // to show the bar up to that point.
        derecha = destino->mapTo(&w, QPoint(destino->width(), 0)).x();
        utilidades = w.control(QStringLiteral("pctUtils"))->width();
    }
    // If the edge were at 1000 and the utilities took 200, the widths would be 1020, 900 and 400.
    // At 1020 both groups fit; at 900 dropping the utilities is enough, as 800 remain; at 400 the
    // cash group goes too.
    const struct {
        int ancho;
        bool utilidades;
        bool bancos;
    } casos[] = {{derecha + 20, true, true}, {derecha - utilidades / 2, false, true}, {400, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        MDIPrinc w;
        w.resize(c.ancho, 700);
        w.show();
        // A minimum size could keep the window wider than asked, and the expectations below would
        // then mean nothing.
        ASSERT_EQ(w.width(), c.ancho);
        // Called directly, so the result does not hang on a resize event having been delivered.
        w.Ajusta_Barra();
        // isHidden looks at the group's own state, whereas isVisible would also depend on its
        // parents being shown.
        EXPECT_EQ(!w.control(QStringLiteral("pctUtils"))->isHidden(), c.utilidades);
        EXPECT_EQ(!w.control(QStringLiteral("pctBancos"))->isHidden(), c.bancos);
    }
}
