#pragma once
#include "masters/windows/frmArts.h"

// "Artículos" of the second catalogue (table ArtsExt): the article card on that table, without
// the main file's REBU flag, units, composites and lots. Mode (iMision) 1 a plain card; an
// article opened from the catalogue's search stays on the card after its save.
class frmArtsExt : public frmArts {
    Q_OBJECT
public:
    // The open card, or nullptr.
    static frmArtsExt* Instancia();
    // Mode 1: the card from the menu.
    static frmArtsExt* Entrar(QMdiArea* area = nullptr);
    // A stored article of the catalogue; `nueva` closes an open card first (then mode 1).
    static frmArtsExt* Entrar_Articulo(qint32 cint, bool nueva = false, QMdiArea* area = nullptr);

    explicit frmArtsExt(QWidget* parent = nullptr);

protected:
    // The catalogue's search (frmLocArtsExt), when open, lists again.
    void Refresca_Busqueda() override;
};
