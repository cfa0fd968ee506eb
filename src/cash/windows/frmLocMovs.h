/*
 * Declares the window that searches, lists, opens and prints movements, with the filter fields
 * that feed the search and the rows it returned.
 */
#pragma once
#include <QWidget>

#include "cash/LocMovs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QRadioButton;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Localización de movimientos": the cash and bank movements of a date range. Logic: LocMovs::
// (cash/LocMovs.h).
class frmLocMovs : public QWidget {
    Q_OBJECT
public:
    static frmLocMovs* Entrar(QMdiArea* area = nullptr);
    static frmLocMovs* Abierta();

    explicit frmLocMovs(QWidget* parent = nullptr);
    ~frmLocMovs() override;

    void Busca_Movimientos();
    void Consulta_Movimiento();
    void Imprime_Movimientos();

private:
    void Prepara_Lista();

    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QLineEdit* txtConcepto = nullptr;
    QComboBox* cmbBanco = nullptr;
    QComboBox* cmbSerie = nullptr;
    // Kept as a member because it is shown or hidden along with cmbSerie.
    QLabel* Label8 = nullptr;
    QRadioButton* Option1[3] = {nullptr, nullptr, nullptr};
    platform::Grid* Grid = nullptr;
    QLabel* lblTotal = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    // Rows of the last search in grid order: grid row n is m_filas[n - 1], so both must be
    // refilled together.
    std::vector<LocMovs::Fila> m_filas;
};
