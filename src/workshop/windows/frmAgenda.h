#pragma once
#include <QWidget>
#include <array>

class QCheckBox;
class QDate;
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

// "Agenda": the appointments of a date by day (morning and afternoon grids) or by week,
// filtered by seller and customer; opens appointments in frmCitas and the customer's documents.
// Logic: Agenda:: (workshop/Agenda.h, Agenda_Rejillas.h, Agenda_Acciones.h).
class frmAgenda : public QWidget {
    Q_OBJECT
public:
    // Prepares the book (today, the saved settings), draws it and shows it; an open book is
    // prepared again.
    static frmAgenda* Entrar(QMdiArea* area = nullptr);
    // The open book, or nullptr.
    static frmAgenda* Abierta();
    // Refreshes the open book, if any (after an appointment was saved or deleted).
    static void Refresca();

    explicit frmAgenda(QWidget* parent = nullptr);
    ~frmAgenda() override;

    void Muestra();
    void Rellena_Tecnicos();
    void Rellena_Clientes();

    // The grid of the last click, and opening what lies under its current cell.
    platform::Grid* Rejilla_Actual() const { return m_rejillaActual; }
    void Abre_Cita();
    void Consultar_Cita();
    void Dar_Cita();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepara();
    void Prepara_Rejillas();
    void Rellena_Documentos();
    void Aplica_Ajustes();
    void Aplica_Filas();
    void Cambia_Vista(int indice);
    void Mueve_Fecha(int signo);
    void Elige_Tecnico();
    void Elige_Cliente();
    void Doble_Click(platform::Grid* rejilla);
    void Rellena_Dia(const QDate& fecha);
    void Rellena_Semana(const QDate& fecha);
    int Mide(const QString& texto) const;

    bool boPuedeMostrar = false;
    bool boAtiendeListas = false;
    platform::Grid* m_rejillaActual = nullptr;
    // First rows of Grid1, Grid2 and Grid3 to show once the window is on screen (0: none).
    std::array<int, 3> m_filas {0, 0, 0};

    QLineEdit* txtFecha = nullptr;
    QComboBox* cmbVista = nullptr;
    QComboBox* cmbTecnico = nullptr;
    QLabel* lblTecnico = nullptr;
    QPushButton* Command4 = nullptr;
    QComboBox* cmbCliente = nullptr;
    QComboBox* cmbDocumento = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    platform::Grid* Grid3 = nullptr;
    platform::Grid* Grid4 = nullptr;
    QLabel* lblTruco = nullptr;
    QCheckBox* chMostrar = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
