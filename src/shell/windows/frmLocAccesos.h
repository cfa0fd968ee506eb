#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
namespace platform { class Grid; }

// The openings log viewer: openings and closings of the program for a date range.
class frmLocAccesos : public QWidget {
    Q_OBJECT
public:
    // Prepares the single viewer afresh (sellers, today's dates, today's rows) and shows it,
    // inside `area` when given (the main window's).
    static frmLocAccesos* Entrar(QMdiArea* area = nullptr);

    explicit frmLocAccesos(QWidget* parent = nullptr);

private:
    void Prepara_Grid();
    void Carga_Dependientes();
    void Busca_Accesos();
    void Inserta_Fecha(QLineEdit* caja);

    QLabel* Label5 = nullptr;
    QComboBox* cmbDependientes = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFechaIni = nullptr;
    QPushButton* Picture6 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QPushButton* Picture1 = nullptr;
    platform::Grid* Grid = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
};
