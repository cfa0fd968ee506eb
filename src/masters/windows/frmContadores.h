#pragma once
#include <QWidget>
#include <map>

#include "masters/windows/ventanas_series.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;

namespace form_support {
class FormKeys;
}

// "Contadores": reads and sets every counter of one series. The counter service is
// Contadores:: (masters/Contadores.h).
class frmContadores : public QWidget {
    Q_OBJECT
public:
    // Shows the window without waiting, as a child window of `area` when one is given; when it is
    // open already, brings it to the front.
    static frmContadores* Mostrar(QMdiArea* area = nullptr);

    explicit frmContadores(QWidget* parent = nullptr);
    ~frmContadores() override;

    // The counters of the series of the combo into the boxes.
    void Muestra_Contadores();
    // Every box back into its counter, then closes.
    void Graba_Contadores();

protected:
    bool event(QEvent* e) override;

private:
    void Construye();
    void Rellena_Series();
    // The series a counter is read and written with.
    static QString Serie_De(const QString& codigo, const QString& serie);
    void Enter_En(QLineEdit* caja);

    masters::Combo_Series m_series{};
    QComboBox* cmbSerie = nullptr;
    std::map<QString, QLineEdit*> m_cajas;   // by counter code
    form_support::FormKeys* m_teclas = nullptr;
    bool m_cargando = false;
};
