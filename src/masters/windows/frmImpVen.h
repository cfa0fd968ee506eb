#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;

namespace form_support {
class FormKeys;
}

// "Importación de Artículos desde fichero": articles from the first sheet of a workbook
// (ImpVen::Incorpora_Articulos) with the defaults chosen here.
class frmImpVen : public QWidget {
    Q_OBJECT
public:
    static frmImpVen* Mostrar(QMdiArea* area = nullptr);

    explicit frmImpVen(QWidget* parent = nullptr);

    // The path's checks, then the import (Aceptar, F6, Enter).
    void Comprueba_Fichero();
    // The file chooser; the path chosen goes into Text1.
    void Elige_Fichero();

private:
    void Incorpora_Articulos();

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *txtExistencias = nullptr, *txtMinimas = nullptr, *txtMaximas = nullptr;
    QComboBox *cmbFamilia = nullptr, *cmbProveedor = nullptr, *cmbMarca = nullptr;
    QLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    bool m_trabajando = false;
};
