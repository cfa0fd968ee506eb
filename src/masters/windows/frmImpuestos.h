#pragma once
#include <QWidget>

#include "masters/Impuestos.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMdiArea;

// "Impuestos": the rates editor (the rate list with its default marks, and the two tax names).
// The getters of the rate list are in Impuestos:: (masters/Impuestos.h).
class frmImpuestos : public QWidget {
    Q_OBJECT
public:
    // Loads and shows the window without waiting, as a child window of `area` when one is
    // given; when it is open already, brings it to the front.
    static frmImpuestos* Entrar(QMdiArea* area = nullptr);

    explicit frmImpuestos(QWidget* parent = nullptr);
    ~frmImpuestos() override;

    const Impuestos::Lista_Tasas& Lista() const { return m_lista; }

private:
    void Construye();
    void Rellena_Lista();
    void Limpia_Entrada();
    void Introduce_Tasa();
    void lstTasas_Click(int fila);
    void Graba();

    Impuestos::Lista_Tasas m_lista;
    QLineEdit* txtNombre[3] = {};
    QLineEdit* txtTasa[3] = {};
    QCheckBox* chPVentas = nullptr;
    QCheckBox* chPCompras = nullptr;
    QListWidget* lstTasas = nullptr;
};
