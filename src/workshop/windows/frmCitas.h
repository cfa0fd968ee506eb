#pragma once
#include <QWidget>

#include "workshop/Citas.h"

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QStackedLayout;
namespace form_support {
class FormKeys;
}

// "Gestión de Citas": one appointment of the book, new or stored; not modal, one at a time.
// Logic: Citas:: (workshop/Citas.h).
class frmCitas : public QWidget {
    Q_OBJECT
public:
    // Appointment `ID_Entrada` of the yearly file of `Ano_Entrada` (-1: a new one); after a save
    // or delete the open book is refreshed when `boRefrescaAgendaEntrada`.
    static frmCitas* Entrar(qint32 ID_Entrada, int Ano_Entrada, bool boRefrescaAgendaEntrada);
    // As Entrar, then the customer's name and telephone (the window has no e-mail box).
    static frmCitas* Entrar2(qint32 ID_Entrada, int Ano_Entrada, const QString& Nombre, const QString& Telefono,
                             const QString& EMail, bool boRefrescaAgendaEntrada);
    // As Entrar, then the date and the responsible person.
    static frmCitas* Entrar3(qint32 ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString& Doctor,
                             bool boRefrescaAgendaEntrada);
    // As Entrar, then date, responsible person, customer and start ("" keeps the shown one); the
    // end follows; the customer box gets the focus.
    static frmCitas* Entrar4(qint32 ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString& Tecnico,
                             const QString& Cliente, const QString& Hora, bool boRefrescaAgendaEntrada);
    // The open window, or nullptr.
    static frmCitas* Abierta();

    explicit frmCitas(QWidget* parent = nullptr);
    ~frmCitas() override;

    void Muestra();
    void Rellena_Tecnicos();
    void Rellena_Clientes();
    // Save (checked first), delete (asked first).
    void Graba_Cita();
    void Elimina_Cita();

    qint32 ID_Cita() const { return m_idCita; }
    int Ano_Cita() const { return m_anoCita; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static frmCitas* Prepara(qint32 ID_Entrada, int Ano_Entrada, bool boRefrescaAgendaEntrada);
    void Rellena_Horas();
    void Cambia_Pestana(int n);
    void Pon_Cajas(const Citas::Cita& c);
    Citas::Cita Cajas() const;
    // A text into a pick list: taken only when it is one of its entries.
    static bool Elige(QComboBox* lista, const QString& texto);
    void Calcula_Hora_Fin();
    void Calcula_Hora_Inicio();
    void Calcula_Duracion();
    void Fin_Elegido();
    void Busca_Cliente_Nombre(QComboBox* caja);
    void Busca_Cliente_Telefono();
    void Espejo(QWidget* origen);
    void Enter();

    qint32 m_idCita = -1;
    int m_anoCita = 0;
    bool boRefrescaAgenda = false;
    bool boPermitirEventos = false;
    QString Nombre_Al_Entrar;

    QLineEdit* txtFecha = nullptr;
    QComboBox* cmbHoraIni = nullptr;
    QComboBox* cmbDuracion = nullptr;
    QComboBox* cmbHoraFin = nullptr;
    QPushButton* Pestana[2] = {nullptr, nullptr};
    QWidget* pctFrame[2] = {nullptr, nullptr};
    QStackedLayout* m_paginas = nullptr;
    QComboBox* cmbTecnico = nullptr;
    QComboBox* cmbClientesB = nullptr;
    QLineEdit* txtTelefonoB = nullptr;
    QLineEdit* txtMotivo = nullptr;
    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtNif = nullptr;
    QLineEdit* txtCalle = nullptr;
    QLineEdit* txtPoblacion = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtCPostal = nullptr;
    QLineEdit* txtTfno = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command5 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
