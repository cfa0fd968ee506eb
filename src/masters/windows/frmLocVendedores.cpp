/*
 * Provides the seller's part of the shared search window: the layout table that the constructor
 * hands to Ventana_Localizacion, and the actions on a chosen seller. One window exists at a time;
 * Entrar updates its order, mode and receiver, and only a newly created one is searched and shown
 * before the mode is applied and the window brought forward.
 */
#include "masters/windows/frmLocVendedores.h"

#include <QPointer>

#include "dialogs/windows/frmSelImp.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmVendedores.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

QPointer<frmLocVendedores> g_locVendedores;

const Disposicion_Localizacion& disposicionVendedores()
{
    // Matched by position to the members of Disposicion_Localizacion. The five fields line up with
    // grid columns 1 to 5: Codigo falls in column 1, whose width of 0 keeps it out of sight while
    // the row still carries it, and Nombre in column 2.
    static const Disposicion_Localizacion d = {
        "frmLocVendedores",
        "Localización de Dependientes",
        "Vendedores",
        {
            {"cmbNombre", "&Nombre:", "Nombre", Localizacion::Filtro::Contiene, true, false, "Nombre: "},
            {"txtCalle", "&Dirección:", "Calle", Localizacion::Filtro::Contiene, false, false, nullptr},
            {"cmbPoblacion", "&Población:", "Población", Localizacion::Filtro::Contiene, true, true, "Población: "},
            {"cmbProvincia", "P&rovincia:", "Provincia", Localizacion::Filtro::Contiene, true, true, "Provincia: "},
            {"txtTelefono", "&Teléfono, Fax ó móvil:", "Tfno1", Localizacion::Filtro::Telefono, false, false, "Teléfono: "},
            {"txtCif", "C.I.F./N.I.F.:", "Dni", Localizacion::Filtro::Igual, false, false, "C.I.F./N.I.F.: "},
        },
        {"Codigo", "Nombre", "Calle", "Población", "Tfno1"},
        {{300, ""}, {0, ""}, {3000, "Nombre"}, {2900, "Dirección"}, {1500, "Población"}, {1500, "Teléfono"}},
        {"Nombre"},
        1,
        2,
        0,
        false,
    };
    return d;
}

} // namespace

frmLocVendedores* frmLocVendedores::Abierta()
{
    return g_locVendedores.data();
}

frmLocVendedores* frmLocVendedores::Entrar(const QString& Orden, int iMision, QMdiArea* area,
                                           std::function<void(const QString&, const QString&)> Devolucion)
{
    const bool nueva = !g_locVendedores;
    if (nueva)
        g_locVendedores = new frmLocVendedores;
    g_locVendedores->Orden = Orden;
    g_locVendedores->iMision = iMision;
    // Replaces the receiver of the previous opener; with the default argument the window is left
    // without one.
    g_locVendedores->Devolucion = std::move(Devolucion);
    // The list is filled before the window appears. A window that was already open keeps its rows,
    // even if the order is new.
    if (nueva) {
        g_locVendedores->Localizar();
        form_support::showForm(g_locVendedores, area);
    }
    g_locVendedores->Muestra_Modo();
    form_support::bringToFront(g_locVendedores);
    return g_locVendedores;
}

frmLocVendedores::frmLocVendedores(QWidget* parent)
    : Ventana_Localizacion(disposicionVendedores(), parent)
{
}

void frmLocVendedores::Abre_Ficha(const QString& codigo, const QString&)
{
    // Sellers are opened by code, unlike suppliers, whose card is looked up by name.
    if (codigo.isEmpty())
        return;
    frmVendedores::Modificar(codigo, Basico::areaPrincipal());
}

bool frmLocVendedores::Borra_Fila(const QString& codigo, const QString& nombre)
{
    // The name tells whether a seller is chosen and appears in the question, while the delete
    // itself goes by the code.
    if (nombre.isEmpty()) {
        platform::aviso(QStringLiteral("Ha de seleccionar el dependiente a eliminar."));
        return false;
    }
    if (!platform::pregunta(QStringLiteral("¿ Está seguro de eliminar el dependiente %1 ?").arg(nombre)))
        return false;
    // The seller of that code; Borrar checks the administration right.
    Vendedores::Ficha ficha;
    // The code is the only field filled in this otherwise default record.
    ficha.Campos[Vendedores::Campo::Codigo] = codigo;
    Vendedores::Borrar(ficha);
    return true;
}

void frmLocVendedores::Imprime_Lista(int Num_Parametros)
{
    // Sellers share the customers' print dialog; the last argument, true, is one that the customer
    // search does not pass.
    frmSelImpClis::Entrar(*grid(), windowTitle(), Num_Parametros, true);
}
