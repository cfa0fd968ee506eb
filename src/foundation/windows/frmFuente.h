#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The font dialog: edits the working font Basico::Fuente_Dialogo and says whether it was
// accepted. Shown through Basico::Elige_Fuente.
class frmFuente : public QDialog {
    Q_OBJECT
public:
    explicit frmFuente(QWidget* parent = nullptr);

    // True only when the dialog was closed with accept.
    bool boAceptado = false;

    // Draws the sample in the working font.
    void Refresca_Fuente();

private:
    void Ordena_Fuentes();
    void Lee_Nombre();
    void Lee_Tamano();
    void Acepta_Fuente();
    void Cancela_Fuente();

    QComboBox* cmbTipo = nullptr;
    QLineEdit* txtTamano = nullptr;
    QCheckBox* chNegrita = nullptr;
    QCheckBox* chCursiva = nullptr;
    QCheckBox* chSubrayada = nullptr;
    QLabel* lblMuestra = nullptr;
    QLabel* lblColor = nullptr;
};
