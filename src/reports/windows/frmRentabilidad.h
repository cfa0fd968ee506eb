#pragma once
#include <QWidget>
#include <vector>

#include "reports/Rentabilidad.h"
#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}

// "Informe de rentabilidad": the profitability of the articles (or their brands, families,
// suppliers) by cost prices (1) or by the purchases made (2).
class frmRentabilidad : public QWidget {
    Q_OBJECT
public:
    explicit frmRentabilidad(QWidget* parent = nullptr);
    // Opens the window (or starts the open one again) on this year, computed.
    static frmRentabilidad* Entrar(QMdiArea* area, int Tipo_Entrada);

    void Calcula_Rentabilidad_Articulos();
    void Muestra_Resultado();
    void Imprime_Informe();

private:
    void Prepara(int Tipo_Entrada);
    void Formatea_Rejilla();

    Informes::Fechas_Informe m_fechas;
    Rentabilidad::Modo m_modo = Rentabilidad::Modo::Compras;
    std::vector<Rentabilidad::Fila_Articulo> m_filas;
    QLineEdit* Text1 = nullptr;
    QComboBox* cmbAgrupar = nullptr;
    QComboBox* cmbOrden = nullptr;
    platform::Grid* Grid = nullptr;
};
