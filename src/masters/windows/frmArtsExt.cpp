/*
 * Keeps at most one pointer to an open card of the second catalogue and sends both entry points
 * through showSingle, whose callback sets up the card before it is brought to the front.
 */
#include "masters/windows/frmArtsExt.h"

#include <QPointer>

#include "foundation/windows/form_support.h"
#include "masters/windows/frmLocArtsExt.h"

namespace {

QPointer<frmArtsExt> g_frmArtsExt;

} // namespace

frmArtsExt* frmArtsExt::Instancia()
{
    return g_frmArtsExt;
}

frmArtsExt* frmArtsExt::Entrar(QMdiArea* area)
{
    auto* f = form_support::showSingle(g_frmArtsExt, area, [](frmArtsExt* w) { w->iMision = 1; });
    f->activateWindow();
    return f;
}

frmArtsExt* frmArtsExt::Entrar_Articulo(qint32 cint, bool nueva, QMdiArea* area)
{
    if (nueva && g_frmArtsExt) {
        form_support::closeForm(g_frmArtsExt);
        // A QPointer empties itself only when its window is destroyed; clearing it here keeps
        // showSingle from picking up the card just closed.
        g_frmArtsExt = nullptr;
    }
    auto* f = form_support::showSingle(g_frmArtsExt, area, [cint, nueva](frmArtsExt* w) {
        if (nueva)
            w->iMision = 1;
        w->Abre_Articulo(cint, nueva);
    });
    f->activateWindow();
    return f;
}

frmArtsExt::frmArtsExt(QWidget* parent)
    : frmArts(Arts::Catalogo::ArtsExt, parent)
{
}

void frmArtsExt::Refresca_Busqueda()
{
    if (frmLocArtsExt* loc = frmLocArtsExt::Instancia())
        loc->Localizar();
}
