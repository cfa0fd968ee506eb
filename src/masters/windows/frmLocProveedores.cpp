/*
 * Provides the supplier's part of the shared search window: a table of filters, fields, columns
 * and orders for Ventana_Localizacion, and what opening, deleting and printing mean for a
 * supplier. Entrar reuses an open window, giving it the new order, mode and receiver, and searches
 * and shows only when it had to create one.
 */
#include "masters/windows/frmLocProveedores.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

#include "dialogs/windows/frmSelImp.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Provs.h"
#include "masters/windows/frmProvs.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

QPointer<frmLocProveedores> g_locProveedores;

using FiltroLoc = Disposicion_Localizacion::Filtro;

const Disposicion_Localizacion& disposicionProveedores()
{
    // Filled by position, so entries must follow the member order of Disposicion_Localizacion. The
    // six fields line up with grid columns 1 to 6, after the narrow column 0: Proveedor falls in
    // column 1, which has width 0, and Codigo in column 2. Static, so the reference returned stays
    // valid for every window.
    static const Disposicion_Localizacion d = {
        "frmLocProveedores",
        "Localización de Proveedores",
        "Proveedores",
        {
            {"cmbNombre", "&Nombre:", "Proveedor", Localizacion::Filtro::Contiene, true, false, "Nombre: "},
            {"cmbPoblacion", "&Población:", "Población", Localizacion::Filtro::Contiene, true, true, "Población: "},
            {"cmbProvincia", "P&rovincia:", "Provincia", Localizacion::Filtro::Contiene, true, true, "Provincia: "},
            {"txtTelefono", "&Teléfono, Fax ó móvil:", "Tfno1", Localizacion::Filtro::Telefono, false, false, "Teléfono: "},
            {"txtCif", "C.I.F./N.I.F.:", "Dni", Localizacion::Filtro::Igual, false, false, "C.I.F./N.I.F.: "},
        },
        {"Proveedor", "Codigo", "Proveedor", "Calle", "Población", "Tfno1"},
        {{300, ""}, {0, ""}, {1200, "Código"}, {3000, "Nombre"}, {2900, "Dirección"}, {1500, "Población"}, {1500, "Teléfono"}},
        {"Proveedor", "Población", "Provincia"},
        2,
        1,
        201,
        true,
    };
    return d;
}

} // namespace

frmLocProveedores* frmLocProveedores::Abierta()
{
    return g_locProveedores.data();
}

frmLocProveedores* frmLocProveedores::Entrar(const QString& Orden, int iMision, QMdiArea* area,
                                             std::function<void(const QString&, const QString&)> Devolucion)
{
    const bool nueva = !g_locProveedores;
    if (nueva)
        g_locProveedores = new frmLocProveedores;
    g_locProveedores->Orden = Orden;
    g_locProveedores->iMision = iMision;
    g_locProveedores->Devolucion = std::move(Devolucion);
    // A reused window gets the new order stored, but no search is run for it here.
    if (nueva) {
        g_locProveedores->Localizar();
        form_support::showForm(g_locProveedores, area);
    }
    // Needed for a reused window too, since its mode may have just changed.
    g_locProveedores->Muestra_Modo();
    form_support::bringToFront(g_locProveedores);
    return g_locProveedores;
}

frmLocProveedores::frmLocProveedores(QWidget* parent)
    : Ventana_Localizacion(disposicionProveedores(), parent)
{
    Label2->setText(QStringLiteral("Existe más de un proveedor con dicho nombre. Seleccione el adecuado."));
    if (!ConfGral::Usa_Codigo_Proveedor()) {
        // Only the width and heading go; the column itself stays, so the numbers of the columns
        // after it do not shift.
        grid()->setColWidth(2, 0);
        grid()->setTextMatrix(0, 2, QString());
    }
}

void frmLocProveedores::Varios_Con_Nombre(const QString& nombre)
{
    Label2->show();
    // Index 0 is cmbNombre, the first filter of the table. It must be filled before Localizar
    // reads the filters.
    Pon_Filtro(0, nombre);
    Localizar();
}

void frmLocProveedores::Abre_Ficha(const QString&, const QString& nombre)
{
    // The card is looked up by name, so a row without one opens nothing.
    if (nombre.isEmpty())
        return;
    frmProvs::Modificar(nombre, Basico::areaPrincipal());
}

bool frmLocProveedores::Borra_Fila(const QString& codigo, const QString&)
{
    if (codigo.isEmpty()) {
        platform::aviso(QStringLiteral("Ha de seleccionar el Proveedor a eliminar."));
        return false;
    }
    if (!platform::pregunta(QStringLiteral("¿ Está seguro de eliminar el Proveedor %1 ?").arg(codigo)))
        return false;
    // Reached only with a code and a confirmed question; both earlier exits return false with
    // nothing deleted.
    Provs::Borra_Por_Codigo(codigo);
    return true;
}

void frmLocProveedores::Imprime_Lista(int Num_Parametros)
{
    frmSelImpProvs::Entrar(*grid(), windowTitle(), Num_Parametros);
}
