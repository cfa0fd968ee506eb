/*
 * Declares a window that holds one day's cash figures in m_calculo, with m_fecha naming the day
 * they belong to.
 */
#pragma once
#include <QWidget>

#include "cash/Cierre.h"

class QLabel;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Cierre de caja": the simple cash closing of a day. Logic: Cierre:: (cash/Cierre.h). No
// menu opens it.
class frmCierre : public QWidget {
    Q_OBJECT
public:
    static frmCierre* Entrar(QMdiArea* area = nullptr);
    static frmCierre* Abierta();

    explicit frmCierre(QWidget* parent = nullptr);
    ~frmCierre() override;

    void Comprueba_Y_Calcula();
    void Graba_Cierre_Caja();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void Calcula_Cierre();
    void Calcula_Fin();
    std::optional<qint64> Centimos_Sacados() const;

    QLineEdit* txtFecha = nullptr;
    QLabel* lblInicio = nullptr;
    platform::Grid* Grid1 = nullptr;
    QLabel* lblTotFact = nullptr;
    platform::Grid* Grid2 = nullptr;
    QLabel* lblMovs = nullptr;
    QLabel* lblCierre = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* lblFin = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    Cierre::Calculo m_calculo;
    QDate m_fecha;
    // False while Calcula_Cierre fills the window, so its own changes to Text4 start no
    // recalculation.
    bool m_calculado = false;
    // While false, closeEvent shows its reminder; viewing a past day sets it true, as storing
    // does.
    bool m_grabado = false;
};
