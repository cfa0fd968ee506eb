#pragma once
#include <QWidget>
#include <array>

#include "masters/Provs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace form_support {
class FormKeys;
}

// "Proveedores": the supplier card. Its record operations are Provs:: (masters/Provs.h). The
// mode lives in the caption of the hidden cmdAdd ("&Aceptar" new, "&Modificar" modify), the
// restore-or-delete choice in that of the hidden Command1.
class frmProvs : public QWidget {
    Q_OBJECT
public:
    static frmProvs* Abierta();
    // Opens the card (the open one, else a new one) in the new state.
    static frmProvs* Nuevo(QMdiArea* area = nullptr);
    // Closes an open card without saving and opens it afresh on the first supplier named
    // `nombre`, in the modify state (the supplier search's browse mode).
    static frmProvs* Modificar(const QString& nombre, QMdiArea* area = nullptr);

    explicit frmProvs(QWidget* parent = nullptr);
    ~frmProvs() override;

    void Graba_Proveedor();
    // Command1 and Command6; Command3 also closes the card, whatever the answer.
    void Restaurar_O_Borrar(bool cierra);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Construye();
    void Estado_Nuevo();
    void Estado_Modificar();
    void Muestra_Ficha();
    void Lee_Ficha();
    void Enter_En(int i);
    QString textoCaja(int i) const;
    void ponCaja(int i, const QString& texto);

    Provs::Ficha m_ficha;
    std::array<QWidget*, Provs::Num_Campos> m_campos{};
    QLineEdit* txtCodigo = nullptr;
    QCheckBox* chRecargo = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdOk = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
