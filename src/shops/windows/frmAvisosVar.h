#pragma once
#include <QWidget>

#include "shops/AvisosVar.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
namespace platform {
class Grid;
}

// "Avisos": lots about to expire while in stock, and customers whose custom dates fall due.
// Mode 0 at start (shown only when set to and there is something), 1 the lots, 2 the customers.
// Closing it writes "Caducidades.ini".
class frmAvisosVar : public QWidget {
    Q_OBJECT
public:
    // Decides whether to show the window and, when it does, builds and shows it (an open one is
    // rebuilt). nullptr when not shown.
    static frmAvisosVar* Entrar(int iTipoEnt, QMdiArea* area = nullptr);

    explicit frmAvisosVar(QWidget* parent = nullptr);
    ~frmAvisosVar() override;

    // Rebuilds the lots list by the days box and lays the window out again.
    void Refresca();
    void Imprime();
    // The article card of a lots row; the customer card of a customers row.
    void Abre_Articulo(int fila);
    void Abre_Cliente(int fila);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Carga(int modo);
    void Construye_Lotes();
    void Construye_Clientes();
    void Dispone();

    QLabel *lblLotes = nullptr, *lblDias = nullptr, *lblDias2 = nullptr, *lblClientes = nullptr, *lblPista = nullptr;
    QLineEdit* txtDias = nullptr;
    QPushButton *Command1 = nullptr, *command26 = nullptr, *Command7 = nullptr;
    platform::Grid *Grid = nullptr, *Grid2 = nullptr;
    QCheckBox* chAviso = nullptr;
    int m_modo = 0;
    AvisosVar::Ajustes m_ajustes;
};
