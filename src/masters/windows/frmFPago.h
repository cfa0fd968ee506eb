#pragma once
#include <QWidget>
#include <vector>

#include "masters/FPago.h"

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace form_support {
class FormKeys;
}
namespace platform {
class Grid;
}

// "Formas de pago": the payment methods, edited in the grid and written back as a whole when
// accepted. The rules and the lookups are FPago:: (masters/FPago.h).
class frmFPago : public QWidget {
    Q_OBJECT
public:
    // Opens the editor, or reloads the open one from the table (the grid's changes are
    // dropped, the entry boxes keep their text) and brings it forward. Needs the cash and
    // banks right; without it the seller is told and nothing opens (nullptr).
    static frmFPago* Entrar(QMdiArea* area = nullptr);

    explicit frmFPago(QWidget* parent = nullptr);
    ~frmFPago() override;

    // The grid's rows as they would be saved.
    std::vector<FPago::Forma> Formas() const;
    // The row loaded into the boxes for change, -1 when none.
    int Fila_Editada() const { return m_filaEditada; }

    // A click on grid row `fila`: the locked-row warning, or delete it, or load it for change.
    void Pulsa_Fila(int fila);
    // Adds the boxes' contents as a row, or replaces the row loaded for change.
    void Introduce_Forma_Pago();
    // Writes the grid into the table and closes; on failure tells so and stays open.
    void Graba_Formas_Pago();

private:
    void Dimensiona_Grid();
    void Carga_Formas_Pago();
    void Carga_Bancos();
    void Elimina_Fila(int fila);
    void Inserta_Fila(int fila, const FPago::Forma& forma);
    void Limpia_Campos();
    void Aparca_Celda();
    void Tecla_Intro();

    QLineEdit* txtNombre = nullptr;
    QComboBox* cmbBanco = nullptr;
    QLineEdit* txtComision = nullptr;
    QPushButton* Picture3 = nullptr;
    platform::Grid* Grid = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    int m_filaEditada = -1;
    // The rows as the grid showed them once read: the save writes only what changed since.
    std::vector<FPago::Forma> m_leidas;
};
