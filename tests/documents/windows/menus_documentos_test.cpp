/*
 * Drives the main window's menu commands against the shared editor state: a command is unavailable
 * while no opener is registered, and after installation each one must leave its own type, title
 * and sign in that state.
 */
#include "documentos_fixture.h"

#include "common/window_driver.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/modo_tactil.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"

class MenusDocumentos : public DocumentosTest {
protected:
    // Both opener hooks outlive the test, so they are emptied here; otherwise a later test would
    // start with the editor already installed.
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Abridor() = {};
        Basico::Aperturas().Abre_Tickets = {};
        DocumentosTest::TearDown();
    }
};

// The document entries of the menus open the editor once it is installed, each on a new
// document of its type with its caption and stock sign; the desk ticket opener too.
TEST_F(MenusDocumentos, LasEntradasAbrenElEditor)
{
    ano(platform::Clock::today().year());
    MDIPrinc w;
    Universal::Abridor() = nullptr;   // as before any test installed the editor
    EXPECT_FALSE(Principal::Comando_Disponible("mnuFac"));
    frmUniversal::Instala();
    const struct {
        const char* entrada;
        const char* tipo;
        const char* titulo;
        // Sales and purchases carry opposite signs; quotes and orders carry 0.
        int corrector;
    } casos[] = {
        {"mnuFac", "Fact", "Facturas", 1},
        {"mnuAlbs", "Alb", "Albaranes", 1},
        {"mnuPresups", "Pres", "Presupuestos", 0},
        {"mnuPeds", "Ped", "Pedidos", 0},
        {"mnuAlbsCompra", "ACompra", "Albaranes de Compra", -1},
        {"mnuControlAbars", "Compras", "Facturas de compra", -1},
    };
    // Nothing is unloaded between cases, so each command must also replace what the previous one
    // left, as when Corrector goes from 1 to 0 at mnuPresups.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_TRUE(Principal::Comando_Disponible(QString::fromLatin1(c.entrada)));
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(c.entrada)));
        // Fatal, because the next check dereferences the instance.
        ASSERT_TRUE(frmUniversal::Instancia());
        EXPECT_EQ(frmUniversal::Instancia()->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(Universal::Estado().Nombre_Form, QString::fromLatin1(c.tipo));
        EXPECT_EQ(Universal::Estado().Corrector, c.corrector);
        // -1 stands for a document that has no number yet.
        EXPECT_EQ(Universal::Estado().ID_Actual, -1);
        EXPECT_EQ(Universal::Estado().Ano_Actual, platform::Clock::today().year());
    }
    // The state still holds Compras from the last case, so reading Ticket proves this hook ran.
    Basico::Abre_Tickets();
    EXPECT_EQ(Universal::Estado().Nombre_Form, "Ticket");
    EXPECT_EQ(frmUniversal::Instancia()->windowTitle(), "Tickets o Facturas Simplificadas");
}
