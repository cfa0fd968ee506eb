#pragma once
#include <QWidget>

class QComboBox;
class QMdiArea;
namespace platform {
class Grid;
}

// "Localización de Mano de Obra": the labour rates by part of their name, with the prices of
// the active currency; opens a rate in frmObra, deletes one, prints the list.
class frmLocMObra : public QWidget {
    Q_OBJECT
public:
    static frmLocMObra* Entrar(QMdiArea* area = nullptr);

    explicit frmLocMObra(QWidget* parent = nullptr);

    void Busca();
    void Abre_Seleccionada();
    void Elimina_Seleccionada();
    void Imprime();

private:
    void Prepara_Grid();
    // The ID of the current row; 0 (after the message) when no rate is current.
    qint32 ID_Seleccionado();

    QComboBox* cmbNombre = nullptr;
    platform::Grid* Grid = nullptr;
};
