#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// The editor of customer label layout 1 or 2, with a preview.
class frmConfEtsClientes : public QDialog {
    Q_OBJECT
public:
    static void LeeEtiqueta1(QWidget* parent = nullptr);
    static void LeeEtiqueta2(QWidget* parent = nullptr);

    frmConfEtsClientes(int tipo, QWidget* parent = nullptr);

    // The 17 fields in file order (ticks "1" or "0").
    QStringList Campos() const;
    void Redibuja_Etiqueta();
    void Graba_Configuracion();

private:
    int m_tipo;
    QList<QWidget*> m_campos;   // a QLineEdit or a QCheckBox per line
    QWidget* Picture1 = nullptr;
    QLabel* cbarras = nullptr;
    QLabel* PVP = nullptr;
    QLabel* concepto = nullptr;
};
