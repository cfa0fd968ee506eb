#pragma once
#include <QWidget>
#include <vector>

#include "reports/Rentabilidad.h"
#include "reports/windows/marco_informe.h"

class QMdiArea;

// "Informe de rentabilidad": the profitability of the articles (or their brands, families,
// suppliers) by cost prices (1) or by the purchases made (2).
class frmRentabilidad : public Informes::Marco_Rentabilidad {
    Q_OBJECT
public:
    explicit frmRentabilidad(QWidget* parent = nullptr);
    // Opens the window (or starts the open one again) on this year, computed.
    static frmRentabilidad* Entrar(QMdiArea* area, int Tipo_Entrada);

    void Calcula_Rentabilidad_Articulos();
    void Muestra_Resultado();

private:
    void Prepara(int Tipo_Entrada);
    void Formatea_Rejilla();

    Rentabilidad::Modo m_modo = Rentabilidad::Modo::Compras;
    std::vector<Rentabilidad::Fila_Articulo> m_filas;
};
