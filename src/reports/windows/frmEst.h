#pragma once
#include <QWidget>

#include "reports/Est.h"
#include "reports/windows/marco_informe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMdiArea;

// The statistics of one document type: the units and amounts of each article of a range, for one
// party or all, the labour by name, and on request the buyers of each article.
class frmEst : public Informes::Marco_Estadistica {
    Q_OBJECT
public:
    explicit frmEst(QWidget* parent = nullptr);
    // Opens the window on a document type ("Ticket", "Fact", "Alb", "Compras", "Reps") and filter
    // ("F": the documents not carried into an invoice), built on the current month; an open one
    // takes the type, filter and caption and is brought forward as it stands.
    static frmEst* Entrar(QMdiArea* area, const QString& Tipo_Envio, const QString& Nombre_Form, const QString& Titulo);

    void Construye_Estadistica();
    void Imprimir();

    QString Nombre_Form;
    QString Tipo_Envio;

private:
    void Carga();
    void Carga_Tipo();
    void Prepara_Rejillas();
    void Llena_Rejillas();
    void Reordena();

    Est::Estadistica m_estadistica;
    std::vector<int> m_ordenArticulos, m_ordenObra;
    QLabel* Label3 = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QCheckBox* chDesglose = nullptr;
    QLabel* Label7 = nullptr;
};
