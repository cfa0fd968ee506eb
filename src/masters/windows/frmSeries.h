#pragma once
#include <QWidget>

#include "masters/Series.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMdiArea;

namespace form_support {
class FormKeys;
}

// "Series de facturación": the list of series with the default and print marks. The default
// series and the print mark are read through Series:: (masters/Series.h).
class frmSeries : public QWidget {
    Q_OBJECT
public:
    // Reads the series and shows the window without waiting, as a child window of `area` when
    // one is given; when it is open already, brings it to the front.
    static frmSeries* Entrar(QMdiArea* area = nullptr);

    explicit frmSeries(QWidget* parent = nullptr);
    ~frmSeries() override;

    const Series::Lista& Lista() const { return m_lista; }

private:
    void Construye();
    void Rellena_Lista();
    void lstSeries_Click(int fila);
    void Introduce_Serie();
    void Graba_Series();

    Series::Lista m_lista;
    // The series as the window read them: the save writes only what changed since.
    std::vector<Series::Entrada> m_leidas;
    QListWidget* lstSeries = nullptr;
    QLineEdit* txtSerie = nullptr;
    QCheckBox* chDefecto = nullptr;
    QCheckBox* chImprimir = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
