#pragma once
#include <QDialog>
#include <optional>
#include <vector>

#include "documents/Universal.h"
#include "platform/windows/key_presses.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class frmUniversal;

// "Pasar a": passes the document open in the editor on to another type, duplicates it or
// prepares its receipt. Modal over the editor; closes at the end of a conversion.
class frmPasar : public QDialog {
public:
    frmPasar(frmUniversal& editor, QWidget* parent = nullptr);
    // Opens the dialog over the editor and waits for it.
    static void Entrar(frmUniversal& editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Carga_Tipos_Pasar();
    void Carga_Tipos_Duplicar();
    void Propone(const QString& tipo);
    void Carga_Series();
    void Lee_Pasa_Iva_Incluido();
    void Graba_Pasa_Iva_Incluido();
    void Confirma_Paso();
    void Pasa_Documento();
    void Duplica_Documento();
    void Salir();

    frmUniversal& m_editor;
    std::optional<Universal::Apertura> m_abre;   // the saved document to show
    QString m_aviso;
    std::vector<platform::KeptKey> m_teclas;   // typed for the next sale while the payment window saved
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QComboBox* cmbPasar = nullptr;
    QCheckBox* chIva = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbSerie = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* cmdOk = nullptr;
};
