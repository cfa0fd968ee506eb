#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiArea;
namespace form_support {
class FormKeys;
}

// "Impresión de facturas en serie" / "Impresión de tickets en serie": the saved invoices (on
// A4) or tickets (on the ticket printer) of the default series from one number to another,
// each shown in the document editor and printed there; numbers without a document are named
// at the end.
class frmIFacSer : public QWidget {
    Q_OBJECT
public:
    // `Tipo` true: tickets; false: invoices.
    static frmIFacSer* Entra(bool Tipo, QMdiArea* area = nullptr);
    static frmIFacSer* Abierta();
    // Open: the document editor may not close meanwhile (Universal::Ganchos()).
    static bool boAbierto();

    explicit frmIFacSer(QWidget* parent = nullptr);
    ~frmIFacSer() override;

    void Imprime_Serie();

private:
    int m_modo = 1;   // 1 invoices, 0 tickets
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
