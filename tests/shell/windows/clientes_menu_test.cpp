/*
 * Drives the customer entries of the main window's menu through their QAction, first with the
 * right to use them and then without it. Each case builds its own MDIPrinc, triggers one entry and
 * reads the outcome from the MDI area as "objectName|windowTitle" strings, so a single list
 * comparison checks which window opened, its title and that no other came with it.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/window_driver.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Menus.h"
#include "shell/windows/MDIPrinc.h"

namespace {

using MenuClientes = ClientesTest;

QStringList ventanasHijas(MDIPrinc& w)
{
    QStringList r;
    // A sub-window without content is left out, so an empty frame does not count as an open
    // window.
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
        if (sub->widget())
            r << sub->widget()->objectName() + u'|' + sub->widget()->windowTitle();
    return r;
}

TEST_F(MenuClientes, LasEntradasDeClientesAbrenSusVentanas)
{
    const struct {
        const char* entrada;
        const char* ventana;
    } casos[] = {
        {"mnuAltCli", "frmClientes|Clientes"},
        {"mnuLocCli", "frmLocClientes|Localización de clientes"},
        {"mnuRecPends", "frmEntregas|Recuperación de pagos pendientes y entregas a cuenta"},
        {"mnuClisPaPends", "frmDeudores|Clientes con pagos pendientes o entregas a cuenta"},
        {"mnuFideliza", "frmFidelizacion|Fidelización"},
    };
    for (const auto& c : casos) {
        platform::MessageScript guion;
        MDIPrinc w;
        ASSERT_TRUE(w.opcion(QString::fromLatin1(c.entrada))->isEnabled()) << c.entrada;
        w.opcion(QString::fromLatin1(c.entrada))->trigger();
        EXPECT_EQ(ventanasHijas(w), QStringList{QString::fromUtf8(c.ventana)}) << c.entrada;
        // The contents are deleted while the main window still lives, so nothing of this case is
        // left for the next one.
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
            delete sub->widget();
        testing_support::flushDeletes();
    }
}

TEST_F(MenuClientes, SinElDerechoDeClientesNoSeAbreNada)
{
    for (const char* entrada : {"mnuAltCli", "mnuLocCli", "mnuRecPends", "mnuClisPaPends", "mnuFideliza"}) {
        const int n = Principal::Derecho_Opcion(QString::fromLatin1(entrada));
        // The profile below is built from n, so without this check an entry moved to another right
        // would still pass.
        ASSERT_EQ(n, 6) << entrada;
        shell_testing::Perfil perfil(shell_testing::sinDerecho(n));
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        MDIPrinc w;
        w.opcion(QString::fromLatin1(entrada))->trigger();
        EXPECT_EQ(guion.texts(), QStringList{shell_testing::kSinPermiso}) << entrada;
        EXPECT_TRUE(ventanasHijas(w).isEmpty()) << entrada;
    }
}

} // namespace
