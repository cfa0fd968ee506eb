/*
 * Triggers the entries for suppliers, sellers, the phone directory and payment methods, and checks
 * the name and title of the child window each one opens. The data folder and its tables are made
 * once and shared by the cases, while the message script and the main window are new for each. For
 * search windows it also checks the button that tells a plain search from a sorted list.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/esquema.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "shell/windows/MDIPrinc.h"
#include "shell_fixture.h"

using shell_testing::creaVentas;

// The entries of suppliers, sellers and the phone directory open their windows inside the
// main window.
TEST(ComandosMaestros, EntradasAbrenSusVentanas)
{
    // Four entries open frmLocProveedores: the search keeps its consult button, and the three
    // lists open the same window without it.
    const struct {
        const char* entrada;
        const char* ventana;
        const char* titulo;
        bool consultar;   // the search shows "Consultar"
    } casos[] = {
        {"mnuAltaProvs", "frmProvs", "Proveedores", false},
        {"mnuLocProvs", "frmLocProveedores", "Localización de Proveedores", true},
        {"mnuClisNombs", "frmLocProveedores", "Localización de Proveedores", false},
        {"mnuProvOrdPob", "frmLocProveedores", "Localización de Proveedores", false},
        {"mnuClisProv", "frmLocProveedores", "Localización de Proveedores", false},
        {"mnuAltTecn", "frmVendedores", "Dependientes", false},
        {"mnuLocTecn", "frmLocVendedores", "Localización de Dependientes", true},
        {"mnuListTel", "frmTelefonos", "Listín Telefónico", false},
        {"mnuFPago", "frmFPago", "Formas de pago", false},
    };
    testing_support::TempDataFolder folder;
    creaVentas(folder, {});
    {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        for (const char* tabla : {"Proveedores", "Vendedores", "Clientes", "Contadores", "FPago", "Bancos"}) {
            const auto* t = Esquema::Busca(Esquema::Ventas_Actual(), QString::fromLatin1(tabla));
            ASSERT_TRUE(t);
            // The result is not asserted, so a table that is already there does not fail the test;
            // only a name unknown to the schema does.
            db->execute(Esquema::Sentencia_Creacion(*t));
        }
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        platform::MessageScript script;
        MDIPrinc w;
        ASSERT_TRUE(w.opcion(QString::fromLatin1(c.entrada))->isEnabled());
        w.opcion(QString::fromLatin1(c.entrada))->trigger();
        QWidget* ventana = nullptr;
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String(c.ventana))
                ventana = sub->widget();
        ASSERT_TRUE(ventana);
        EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8(c.titulo));
        // Only the windows whose name starts with frmLoc are asked for Command3; for the others
        // the `consultar` column is not read.
        if (QString::fromLatin1(c.ventana).startsWith(QLatin1String("frmLoc")))
            EXPECT_EQ(!testing_support::control<QPushButton>(ventana, "Command3")->isHidden(), c.consultar);
        // Deleted before the main window goes, so the window's own clean-up runs while its parent
        // is still whole.
        delete ventana;
        testing_support::flushDeletes();
    }
}
