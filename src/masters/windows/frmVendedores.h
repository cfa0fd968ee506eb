#pragma once
#include <QWidget>
#include <array>

#include "masters/Vendedores.h"

class QCheckBox;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;

namespace form_support {
class FormKeys;
}

// "Dependientes": the seller card. Its record operations are Vendedores:: (masters/Vendedores.h).
// The mode lives in the caption of the hidden cmdAdd ("&Aceptar" new, "&Modificar" modify), the
// restore-or-delete choice in that of Command1 ("&Restaurar" / "&Borrar"). A stored password is
// never shown: empty password boxes on a modify keep it.
class frmVendedores : public QWidget {
    Q_OBJECT
public:
    // The open card, or nullptr.
    static frmVendedores* Abierta();
    // Opens the card (the open one, else a new one) in the new state with the next code.
    static frmVendedores* Nuevo(QMdiArea* area = nullptr);
    // Closes an open card without saving and opens it afresh on the seller of code `codigo`
    // in the modify state (the seller search's browse mode).
    static frmVendedores* Modificar(const QString& codigo, QMdiArea* area = nullptr);

    explicit frmVendedores(QWidget* parent = nullptr);
    ~frmVendedores() override;

    void Aceptar();
    void Restaurar_O_Borrar();
    void Localiza_Codigo();

    QLineEdit* txtFields(int i) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;

private:
    void Construye();
    void Estado_Nuevo();
    void Estado_Modificar();
    // The card's boxes from and into the record.
    void Muestra_Ficha();
    Vendedores::Ficha Lee_Ficha() const;
    void Enter_En(int i);
    void Convierte(int desde, int hacia, bool aSegunda);

    Vendedores::Ficha m_ficha;
    std::array<QLineEdit*, Vendedores::Num_Campos> m_campos{};
    QPlainTextEdit* m_notas = nullptr;   // txtFields(12)
    std::array<QCheckBox*, Vendedores::Num_Permisos> m_permisos{};
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtRePassword = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdUpdate = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    bool m_guarda = false;       // conversion guard of the amount boxes
    bool m_cargando = false;     // boxes filled by code: no conversion
};
