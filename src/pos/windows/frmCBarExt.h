#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMdiArea;

// "Códigos de barras externos": the layout of scale barcodes and the scale's port ("OCBar.ini").
class frmCBarExt : public QWidget {
    Q_OBJECT
public:
    explicit frmCBarExt(QWidget* parent = nullptr);
    // Shows the window as a child window of the main window (one at a time).
    static frmCBarExt* Entrar(QMdiArea* area);

private:
    void Graba();

    QLineEdit* txtIniImp = nullptr;
    QLineEdit* txtTotImp = nullptr;
    QLineEdit* txtDecsImp = nullptr;
    QLineEdit* txtIniCod = nullptr;
    QLineEdit* txtLongCod = nullptr;
    QLineEdit* txtConcepto = nullptr;
    QLineEdit* txtSecIni = nullptr;
    QCheckBox* chActiva = nullptr;
    QComboBox* cmbPuerto = nullptr;
};
