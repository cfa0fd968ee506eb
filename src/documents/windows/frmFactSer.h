#pragma once
#include <QWidget>
#include <vector>

#include "documents/FactSer.h"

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

// "Agrupar varios documentos en factura": one party's pending delivery notes or tickets (sales,
// 1) or purchase delivery notes (-1) of a year moved into a second list and built into one new
// invoice in the document editor, which stamps them when it is saved.
class frmFactSer : public QWidget {
    Q_OBJECT
public:
    static frmFactSer* Entrar(int CorrectorEntrada, QMdiArea* area = nullptr);
    static frmFactSer* Abierta();

    explicit frmFactSer(QWidget* parent = nullptr);
    ~frmFactSer() override;

    // Lists the pending documents of the year, kind and party shown.
    void Acota();
    void Pasa_Fila_Abajo(int Fila);
    void Pasa_Fila_Arriba(int Fila);
    // The accept button: the invoice in the editor.
    void Genera_Factura();
    // Wide enough for every column of the lists.
    QSize sizeHint() const override;

private:
    void Muestra_Listas();
    void Abre_Busqueda();

    int iCorrector = 1;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtAno = nullptr;
    QCheckBox* chIva = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    std::vector<FactSer::Pendiente> m_arriba, m_abajo;
    int m_ano = 0;
    // The customer chosen in the search (code and name): of two of one name, the one listed.
    std::pair<QString, QString> m_buscado;
    // The code of the party now in the box: chosen in the list or the search, else none.
    QString Codigo_Parte() const;
    form_support::FormKeys* m_teclas = nullptr;
};
