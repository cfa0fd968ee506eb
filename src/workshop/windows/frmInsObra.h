#pragma once
#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "sales/Totales.h"

class QComboBox;
class QLineEdit;
namespace platform {
class Database;
class Grid;
}

// "Insertar Mano de Obra": the document's labour lines on a copy, priced from the labour rates;
// OK hands the lines back, close drops the changes.
class frmInsObra : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally on `lineas`; the lines on OK, else nullopt.
    static std::optional<std::vector<Universal::Linea_Obra>> Entrar(const std::vector<Universal::Linea_Obra>& lineas,
                                                                    QWidget* parent = nullptr);

    explicit frmInsObra(const std::vector<Universal::Linea_Obra>& lineas, QWidget* parent = nullptr);
    ~frmInsObra() override;

    // The steps run when an entry box is left: the rate's price, the line total, the price
    // worked back from a typed total.
    void Busca_Tarifa();
    void Calcula_Total_Linea();
    void Calcula_Precio();
    // Adds the entry row as a line, or replaces the line being edited.
    void Introduce_Linea();
    // A line clicked: asks whether to delete it; No loads it into the entry row for change.
    void Linea_Pulsada(int fila);
    // The grid's lines (all rows but the last, empty one).
    std::vector<Universal::Linea_Obra> Lineas() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Prepara_Grid();
    void Calcula_Total();
    void Desplaza();

    QComboBox* cmbNombre = nullptr;
    QLineEdit* txtUds = nullptr;
    QLineEdit* txtPrecio = nullptr;
    QLineEdit* txtDto = nullptr;
    QLineEdit* txtTotal_Linea = nullptr;
    QLineEdit* txtTotal = nullptr;
    platform::Grid* Grid = nullptr;
    std::unique_ptr<platform::Database> m_ventas;
    int m_filaEditada = -1;
    bool m_pulsado = false;
};
