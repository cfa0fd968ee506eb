#pragma once
#include <QDateTime>
#include <QWidget>

#include "cash/Cierre2.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Cierre": the day closing of a date and a series. Logic: Cierre2:: (cash/Cierre2.h).
class frmCierre2 : public QWidget {
    Q_OBJECT
public:
    // Opens the closing on today (the open window starts again on today).
    static frmCierre2* Entrar(QMdiArea* area = nullptr);
    static frmCierre2* Abierta();

    explicit frmCierre2(QWidget* parent = nullptr);
    ~frmCierre2() override;

    // Computes the closing of the date and series shown (a date box holding no date is refused).
    void Cierre();
    bool Imprime_Cierre_Ticket();
    bool Imprime_Cierre_A4();
    const Cierre2::Resultado& Resultado() const { return m_resultado; }

    QLineEdit* txtFecha = nullptr;

private:
    void Formatea_Rejillas();
    void Llena_Series();
    void Muestra();
    void Elige_Fecha();

    QComboBox* cmbSerie = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* txtnumcierre = nullptr;
    QPushButton* Command3 = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    platform::Grid* Grid3 = nullptr;
    QLabel* lblTotFact = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    Cierre2::Resultado m_resultado;
};
