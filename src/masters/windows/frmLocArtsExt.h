#pragma once
#include "masters/windows/frmLocArts.h"

// "Localización de Artículos" of the second catalogue ("ArtsExt"): the article search over that
// file. Mode 0 opens the chosen article on the catalogue card; a delete removes the chosen row
// only; printing and labels take the catalogue's rows; the export writes the list as shown.
class frmLocArtsExt : public frmLocArts {
    Q_OBJECT
public:
    // The labels window of the listed catalogue articles (the grid and its quantity column; their
    // prices are the catalogue's), installed by its area; the button stays hidden without it.
    struct Dialogos {
        Etiquetas_Busqueda Etiquetas;
    };
    static Dialogos& Dialogos_Busqueda();

    // The open search, or nullptr.
    static frmLocArtsExt* Instancia();
    // Shows the search (a new one loads and lists the whole catalogue in `Orden`).
    static frmLocArtsExt* Entrar(const QString& Orden, int iMision = 0, Arts::Destino_Articulo* destino = nullptr,
                                 QMdiArea* area = nullptr);

    explicit frmLocArtsExt(QWidget* parent = nullptr);

protected:
    void Abre_Ficha(const Arts::Articulo_Elegido& a, bool consulta) override;
};
