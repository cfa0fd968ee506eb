#pragma once
#include <QWidget>
#include <vector>

#include "labels/windows/impresion_etiquetas_clientes.h"

class QLabel;
class QLineEdit;
class QRadioButton;
namespace platform {
class Grid;
}

// "Impresión de etiquetas": address labels of the customers a search found.
class frmEtiquetasClientes : public QWidget {
    Q_OBJECT
public:
    // From the customer search's grid (row 0 the heading, the name in column 2).
    static frmEtiquetasClientes* Entrar(platform::Grid& oGrid);
    // From a grid without heading: names in column 1, quantities in 2, column 3 kept.
    static frmEtiquetasClientes* Entrar_Compras(platform::Grid& oGrid);
    static frmEtiquetasClientes* Instancia();
    // Installs the window in the customer search.
    static void Instala();

    explicit frmEtiquetasClientes(QWidget* parent = nullptr);

    void Carga(const std::vector<EtiquetasClientes::Fila>& filas);
    std::vector<EtiquetasClientes::Fila> Lista() const;
    void Imprimir(int FilaIni, int ColumnaIni);

private:
    void Pon_Filas(const std::vector<EtiquetasClientes::Fila>& filas);
    void Clic_Fila(int fila);
    void Asigna_Cantidad();
    void Asigna_Cantidad_Todas();

    int Fila_Seleccionada = -1;
    QLabel* txtConcepto = nullptr;
    QLineEdit* txtCantidad = nullptr;
    QLineEdit* txtDefecto = nullptr;
    QLineEdit* txtXIni = nullptr;
    QLineEdit* txtYIni = nullptr;
    QLineEdit* txtAtencion = nullptr;
    QRadioButton* Option2_0 = nullptr;
    platform::Grid* Grid = nullptr;
};
