#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}

// "Declaración de operaciones con terceros": the customers or suppliers whose invoiced total of
// a year lies within an amount range.
class frmDec347 : public QWidget {
    Q_OBJECT
public:
    explicit frmDec347(QWidget* parent = nullptr);
    // Opens the window (or refreshes the open one) with the default criteria, computed.
    static frmDec347* Entrar(QMdiArea* area);

    void Calcula_Lista();
    void Imprime_Lista();

private:
    void Prepara();
    void Titulos();

    Informes::Fechas_Informe m_fechas;
    QLineEdit* txtImpMin = nullptr;
    QLineEdit* txtImpMax = nullptr;
    QComboBox* cmbTipo = nullptr;
    platform::Grid* Grid = nullptr;
};
