#pragma once
#include <QWidget>

#include "sales/Movimientos.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
namespace form_support {
class FormKeys;
}

// "Movimientos extraordinarios": one cash or bank movement, new or stored. Logic:
// Movimientos:: (sales/Movimientos.h).
class frmMovimientos : public QWidget {
    Q_OBJECT
public:
    // Shows movement `ID_Entrada` of the yearly file of `Ano_Entrada` (-1: a new one).
    static frmMovimientos* Entrar(qint32 ID_Entrada, int Ano_Entrada, QMdiArea* area = nullptr);
    // A cash withdrawal at the closing of the date text `Fecha`: saving it recomputes the
    // closing and closes this window.
    static frmMovimientos* Entrar_Al_Cierre(qint32 ID_Entrada, const QString& Fecha, QMdiArea* area = nullptr);
    static frmMovimientos* Abierta();

    explicit frmMovimientos(QWidget* parent = nullptr);
    ~frmMovimientos() override;

    bool Valida_Movimiento();
    void Acepta_Movimiento();
    void Borra_Movimiento();

    QComboBox* cmbBanco = nullptr;
    QLineEdit* txtImporte = nullptr;
    QLineEdit* txtConcepto = nullptr;
    QRadioButton* Option1[2] = {nullptr, nullptr};

private:
    void Carga_Listas();
    void Muestra_Movimiento();
    void Nuevo_Movimiento();
    void Busca_Por_Numero();

    QLineEdit* txtNumero = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLineEdit* txtFecha = nullptr;
    QPushButton* Command1 = nullptr;
    QButtonGroup* m_grupo = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    qint32 m_id = -1;
    int m_ano = 0;
    bool m_alCierre = false;
    bool m_buscaNumero = false;
};
