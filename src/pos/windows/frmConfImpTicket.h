#pragma once
#include <QDialog>

#include "pos/ConfTicket.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "Configuración Impresora Ticket": how the tickets of a series reach the printer, the drawer
// and the display. Edits the printer settings it is given; nothing is written to a file here.
class frmConfImpTicket : public QDialog {
    Q_OBJECT
public:
    frmConfImpTicket(ConfTicket::Variables_Impresora& variables, QWidget* parent = nullptr);

    // The preset lists of the sequence boxes and the port boxes.
    static QStringList Puertos();
    static QStringList Inicios();
    static QStringList Cortes();
    static QStringList Aperturas();

private:
    void Carga();
    void Acepta_Impresora_Ticket();
    void Cierra_Impresora_Ticket();

    ConfTicket::Variables_Impresora& m_variables;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QComboBox* cmbPrinter = nullptr;
    QComboBox* cmbPuerto = nullptr;
    QLineEdit* txtCaracteres = nullptr;
    QLineEdit* txtMargen = nullptr;
    QLineEdit* txtLin = nullptr;
    QComboBox* cmbInicio = nullptr;
    QComboBox* cmbCorte = nullptr;
    QCheckBox* chGrafica = nullptr;
    QComboBox* cmbPuertoCajon = nullptr;
    QComboBox* cmbApertura = nullptr;
    QComboBox* cmbVisor = nullptr;
    QLineEdit* txtCarVisor = nullptr;
};
