#pragma once
#include <QWidget>

class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
namespace form_support {
class FormKeys;
}

// "Configuración de Recibos.": the place of issue and the issuer's lines ("ConfImpRec.ini").
class frmConfRec : public QWidget {
    Q_OBJECT
public:
    static frmConfRec* Entrar(QMdiArea* area = nullptr);

    explicit frmConfRec(QWidget* parent = nullptr);
    ~frmConfRec() override;

    void Acepta_Configuracion();

private:
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
