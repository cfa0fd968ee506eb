#pragma once
#include <QWidget>

#include "reports/Inventario.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Inventario": the articles with their stock valued at purchase and sale price, without and
// with tax, filtered by concept, code, brand, family and supplier.
class frmInv : public QWidget {
    Q_OBJECT
public:
    explicit frmInv(QWidget* parent = nullptr);
    // The menu's opener: asks whether the articles without positive stock are listed too, then
    // opens the window in the order of Inventario::Ordenes() at `Indice_Orden`.
    static frmInv* Inventariar(QMdiArea* area, int Indice_Orden);
    // Opens the window computed; an open one takes the order and the choice for its next
    // computation and comes to the front.
    static frmInv* Entrar(QMdiArea* area, const QString& Orden, bool Todos);

    void Calcula_Inventario();
    void Imprime_Inventario();

private:
    void Prepara_Grid_Inventario();
    void Recalcula(QWidget* foco);

    QString m_orden = QStringLiteral("CBarras");
    bool m_todos = false;
    int m_sombra = 1;   // the shade of the next row: 1 white, -1 grey
    QComboBox* cmbConcepto = nullptr;
    QComboBox* cmbCodigo = nullptr;
    QComboBox* cmbMarca = nullptr;
    QComboBox* cmbFamilia = nullptr;
    QComboBox* cmbProveedor = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalIva = nullptr;
    QLabel* lblTotPVP = nullptr;
    QLabel* lblTotPVPIva = nullptr;
};
