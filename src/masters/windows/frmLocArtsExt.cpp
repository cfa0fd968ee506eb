/*
 * Specialises the inherited article search for the second catalogue, changing its captions and the
 * card that a chosen article opens. Entrar keeps a single window in a guarded pointer and hands
 * order, mode and receiver to the inherited Muestra, telling it whether the window has just been
 * made.
 */
#include "masters/windows/frmLocArtsExt.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "foundation/windows/formularios.h"
#include "masters/Arts_Entrega.h"
#include "masters/windows/frmArtsExt.h"

namespace {

QPointer<frmLocArtsExt> g_frmLocArtsExt;

} // namespace

frmLocArtsExt::Dialogos& frmLocArtsExt::Dialogos_Busqueda()
{
    static Dialogos dialogos;
    return dialogos;
}

frmLocArtsExt* frmLocArtsExt::Instancia()
{
    return g_frmLocArtsExt;
}

frmLocArtsExt* frmLocArtsExt::Entrar(const QString& Orden, int iMision, Arts::Destino_Articulo* destino, QMdiArea* area)
{
    // Read before the pointer is filled, since afterwards a new window could not be told from one
    // that was already open.
    const bool nueva = !g_frmLocArtsExt;
    if (nueva)
        g_frmLocArtsExt = new frmLocArtsExt;
    g_frmLocArtsExt->Muestra(nueva, Orden, iMision, destino, area);
    return g_frmLocArtsExt;
}

frmLocArtsExt::frmLocArtsExt(QWidget* parent)
    : frmLocArts(Arts::Catalogo::ArtsExt, QStringLiteral("frmLocArtsExt"), Dialogos_Busqueda().Etiquetas, parent)
{
    Label2->setText(QStringLiteral("Existe más de un artículo con dicho concepto. Seleccione el adecuado."));
    Label2->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Command2->setText(QStringLiteral("Eliminar"));
    Command8->setText(QStringLiteral("Exportar Excel"));
    Command3->setText(QStringLiteral("Consultar/Modificar"));
}

void frmLocArtsExt::Abre_Ficha(const Arts::Articulo_Elegido& a, bool consulta)
{
    // The catalogue card is found by a.cint, and consulta is passed on unchanged.
    frmArtsExt::Entrar_Articulo(a.cint, consulta, Basico::areaPrincipal());
}
