#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QCheckBox;
class QMdiArea;

// The profitability and volume of business by customer, by supplier of the articles sold or by
// seller, or by their population or province.
class frmRentVar : public Informes::Marco_Rentabilidad {
    Q_OBJECT
public:
    explicit frmRentVar(QWidget* parent = nullptr);
    // Opens the window (or starts the open one again) for "Clientes", "Proveedores" or
    // "Dependientes" on this year, computed.
    static frmRentVar* Entrar(QMdiArea* area, const QString& Orientacion_Entrada, const QString& Cabecera,
                              const QString& Res_Totaliza);

    void Calcula_Rentabilidad_Grupos();

private:
    void Prepara(const QString& Orientacion, const QString& Cabecera, const QString& Res_Totaliza);
    void Formatea_Rejilla();

    QString m_orientacion;
    QCheckBox* Check1 = nullptr;
};
