#pragma once
#include <QWidget>

#include "workshop/Obra.h"

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

// "Mano de Obra": one labour rate, its four prices kept in step through the tax rates of the
// loaded series and the exchange factor. Its table work is Obra:: (workshop/Obra.h).
class frmObra : public QWidget {
    Q_OBJECT
public:
    // Closes an open window without saving and opens it afresh on the rate `ID` (-1 a new one).
    static frmObra* Entrar(qint32 ID, QMdiArea* area = nullptr);
    // The open window, or nullptr.
    static frmObra* Abierta();

    explicit frmObra(QWidget* parent = nullptr);

    // The rate shown: -1 a new rate.
    qint32 ID_Actual = -1;
    // Fills the window from ID_Actual.
    void Muestra();
    // Saves the rate shown; true when stored (the window then holds a new rate).
    bool Graba();
    // Asks, then deletes the stored rate shown.
    void Elimina();
    // Empties the window for a new rate.
    void Nuevo();
    // The other three prices from a price box (as when the box is left).
    void Sincroniza(QLineEdit* caja);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtPVPMon1 = nullptr;
    QLineEdit* txtPVPMon1Iva = nullptr;
    QLineEdit* txtPVPMon2 = nullptr;
    QLineEdit* txtPVPMon2Iva = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command6 = nullptr;
    QLineEdit* m_tecleada = nullptr;   // a price box typed in and not yet left
};
