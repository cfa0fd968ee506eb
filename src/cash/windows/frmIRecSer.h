#pragma once
#include <QWidget>

class QLineEdit;
class QMdiArea;
namespace form_support {
class FormKeys;
}

// "Impresión de Recibos en Serie": stored receipts of a year, a range of numbers, three to a page.
class frmIRecSer : public QWidget {
    Q_OBJECT
public:
    static frmIRecSer* Entrar(QMdiArea* area = nullptr);

    explicit frmIRecSer(QWidget* parent = nullptr);
    ~frmIRecSer() override;

    void Imprime();

private:
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
