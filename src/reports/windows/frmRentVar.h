#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}

// The profitability and volume of business by customer, by supplier of the articles sold or by
// seller, or by their population or province.
class frmRentVar : public QWidget {
    Q_OBJECT
public:
    explicit frmRentVar(QWidget* parent = nullptr);
    // Opens the window (or starts the open one again) for "Clientes", "Proveedores" or
    // "Dependientes" on this year, computed.
    static frmRentVar* Entrar(QMdiArea* area, const QString& Orientacion_Entrada, const QString& Cabecera,
                              const QString& Res_Totaliza);

    void Calcula_Rentabilidad_Grupos();
    void Imprime_Informe();

private:
    void Prepara(const QString& Orientacion, const QString& Cabecera, const QString& Res_Totaliza);
    void Formatea_Rejilla();

    Informes::Fechas_Informe m_fechas;
    QString m_orientacion;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text1 = nullptr;
    QComboBox* cmbAgrupar = nullptr;
    QComboBox* cmbOrden = nullptr;
    QCheckBox* Check1 = nullptr;
    platform::Grid* Grid = nullptr;
};
