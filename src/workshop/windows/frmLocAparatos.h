#pragma once
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMdiArea;
class frmAparato;
namespace platform {
class Grid;
}

// "Localización y Gestión de Aparatos": the devices matching the filters, each listed row keyed
// by its row in the store; registers, changes and deletes devices and opens a device's repair
// history.
class frmLocAparatos : public QWidget {
    Q_OBJECT
public:
    // The open window, or nullptr.
    static frmLocAparatos* Abierta();
    // Shows the window (the open one, else a new one) on the devices of `cliente`, as the
    // customer cards open it; without a customer, as it is, searching nothing.
    static frmLocAparatos* Entrar(const QString& cliente, QMdiArea* area = nullptr);

    explicit frmLocAparatos(QWidget* parent = nullptr);

    // Lists the devices matching the filters; warns when no filter is filled in.
    void Localizar();
    // The same without any message (nothing when no filter is filled in), rows unpainted.
    void Localizar_Silencioso();
    // The record window on a new device (modal) or on the selected one.
    void Nuevo();
    void Modifica();
    void Elimina();
    // The repair history of the selected device's serial number.
    void Historial();

    // The record window last opened, while it is open.
    frmAparato* Ficha() const;

private:
    void Prepara_Grid();
    void Lista(bool conMensajes);
    // The current row when it holds a device, else 0.
    int Fila_Seleccionada() const;
    frmAparato* Prepara_Ficha();

    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtSerie = nullptr;
    QComboBox* txtMarca = nullptr;
    QLineEdit* txtModelo = nullptr;
    platform::Grid* Grid = nullptr;
    QPointer<frmAparato> m_ficha;
    int m_color = 1;   // 1 white, -1 grey: the next row's colour
};
