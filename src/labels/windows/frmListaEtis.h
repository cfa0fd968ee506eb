#pragma once
#include <QDialog>

#include "labels/ConfEts.h"

class QListWidget;
class frmEtiquetas;

// "Listado de etiquetas": the article label layouts by name; makes, deletes and opens them in
// the designer, keeping the label window's layout choice in step.
class frmListaEtis : public QDialog {
    Q_OBJECT
public:
    // Shows the list modally over the label window `etiquetas` (may be null).
    static void Entrar(frmEtiquetas* etiquetas);

    explicit frmListaEtis(frmEtiquetas* etiquetas, QWidget* parent = nullptr);

    void Carga_Lista();
    void Abre_Configuracion();
    // Asks the new layout's name and makes it; its position in the list (from 0), or -1.
    int Nueva_Configuracion();
    void Borra();

private:
    frmEtiquetas* m_etiquetas;
    ConfEts::Lista m_lista;
    QListWidget* lstLista = nullptr;
};
