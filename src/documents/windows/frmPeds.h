#pragma once
#include <QDialog>
#include <QWidget>

#include "documents/Peds.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Generación automática de pedidos": the articles to order, changed or dropped line by line
// (frmEditPed), printed, and turned into one purchase order for the supplier chosen.
class frmPeds : public QWidget {
    Q_OBJECT
public:
    // With `boFuerzaEntrada` false (the start) the window shows only when it is set to and some
    // article is under its minimum.
    static frmPeds* Entrar(bool boFuerzaEntrada, QMdiArea* area = nullptr);
    static frmPeds* Abierta();

    explicit frmPeds(QWidget* parent = nullptr);
    ~frmPeds() override;

    void Calcula_Propuesta();
    void Imprime_Propuesta();
    void Genera_Pedido();
    platform::Grid& Lista() { return *Grid1; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Rellena_Proveedores();
    void Prepara_Grid();
    // The lines in the list, read for `proveedor`.
    void Muestra_Propuesta(const std::vector<Peds::Linea_Propuesta>& lista, const QString& proveedor);

    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbProv = nullptr;
    QCheckBox* Check1 = nullptr;
    platform::Grid* Grid1 = nullptr;
    QString m_proveedorLista;     // the supplier the list was computed for
    bool m_fuerza = false;
    form_support::FormKeys* m_teclas = nullptr;
};

// "Edición de pedido": the quantity to order of the proposal's current line, or the line dropped.
class frmEditPed : public QDialog {
public:
    frmEditPed(platform::Grid& lista, QWidget* parent = nullptr);
    static void Entrar(platform::Grid& lista, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Acepta_Cantidad();
    void Borra_Linea();

    platform::Grid& m_lista;
    QLineEdit* txtUds = nullptr;
};
