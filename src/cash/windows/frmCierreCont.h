/*
 * Declares a window class whose controls are raw pointers that start null, beside a
 * CierreCont::Resultado held by value, which is why that header is included in full while the
 * control types are only forward-declared.
 */
#pragma once
#include <QWidget>

#include "cash/CierreCont.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Cierre contable": one day's closing for one payment method. Logic: CierreCont::
// (cash/CierreCont.h).
class frmCierreCont : public QWidget {
    Q_OBJECT
public:
    static frmCierreCont* Entrar(QMdiArea* area = nullptr);
    static frmCierreCont* Abierta();

    explicit frmCierreCont(QWidget* parent = nullptr);
    ~frmCierreCont() override;

    void Comprueba_Fecha_Cierre();
    bool Imprime();

protected:
    // Qt calls this for another object's events only after installEventFilter has been called on
    // it; returning true stops the event there.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Prepara_Listas();
    void Muestra();
    void Numero_Cambiado();

    QLineEdit* txtFecha = nullptr;
    QComboBox* cmbFPago = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* txtNumero = nullptr;
    // Inside the class the plain name Grid means this member, so the type has to be written
    // platform::Grid.
    platform::Grid* Grid = nullptr;
    platform::Grid* Grid2 = nullptr;
    QLabel* lblBase1 = nullptr;
    QLabel* lblIva1 = nullptr;
    QLabel* lblTotal1 = nullptr;
    QLabel* lblTotal2 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    CierreCont::Resultado m_resultado;
    qint64 m_numeroAlEntrar = 0;
};
