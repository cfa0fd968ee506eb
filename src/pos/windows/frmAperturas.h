#pragma once
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
namespace platform {
class Grid;
}

// "Aperturas de Cajón": the logged drawer openings of a range of days, optionally of one
// seller, and the count per seller.
class frmAperturas : public QWidget {
    Q_OBJECT
public:
    explicit frmAperturas(QWidget* parent = nullptr);
    // Opens (or refreshes) the window on today's openings, without waiting.
    static frmAperturas* Entrar(QMdiArea* area);

    // Lists the openings of the typed days and seller. False (after a message) when a date is
    // not valid or the log cannot be read.
    bool Busca_Aperturas();
    // Prints both lists under a heading of the window's caption, today and the page.
    void Imprime_Aperturas();
    // Both lists to workbooks, else to two comma-separated files the user names.
    void Exporta_Aperturas();

private:
    void Prepara_Grids();
    void Carga_Dependientes();
    void Inicia();

    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QComboBox* cmbDependientes = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    QStringList m_dependientes;
};
