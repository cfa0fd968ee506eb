#pragma once
#include <QDialog>

#include "documents/Partes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Datos del Cliente": the full data of the document's customer, and the creation of one that
// does not exist yet. The editor fills it, shows it modally and, when it was accepted, takes
// Resultado() back into the document.
class frmDatosClis : public QDialog {
public:
    explicit frmDatosClis(QWidget* parent = nullptr);

    // True: a missing customer is created only after the question.
    bool boConfirmar = true;

    // The load step: the editor's party name and code, whether the editor shows its code box.
    void Prepara(const QString& nombreEditor, const QString& codigoEditor, bool codigoVisible);
    // The boxes filled by the opener.
    void Rellena(const Partes::Datos& datos);
    // The data accepted (the invoice-to name empty for the customer itself).
    Partes::Datos Resultado() const;

    // The steps of the boxes and buttons.
    void Sale_Nombre();
    void Acepta_Datos_Cliente();
    void Restaura();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* etiqueta(int indice, const QString& texto);
    // The invoice-to choice of customer `nombre`: "él mismo" and the one its card names.
    void ponFacturarA(const QString& nombre, const QString& codigo);

    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtCodCli = nullptr;
    QLineEdit* txtNif = nullptr;
    QLineEdit* txtCalle = nullptr;
    QLineEdit* txtPoblacion = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtPostal = nullptr;
    QLineEdit* txtTfno = nullptr;
    QComboBox* cmbFacturarA = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;
    QString m_nombreEditor;
    QString m_propuesto;
    // The name whose data the boxes hold (the opener's, or the last one the name box left).
    QString m_nombreDatos;
    Clientes::Facturar m_facturar;   // the invoice-to offered, with its code
};
