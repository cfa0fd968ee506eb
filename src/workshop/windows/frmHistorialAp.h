#pragma once
#include <QWidget>

#include "workshop/HistorialAp.h"

class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}

// "Historial de Aparatos": the documents whose repair data carry a serial number, year by year.
class frmHistorialAp : public QWidget {
    Q_OBJECT
public:
    // Shows the window (the open one, else a new one) on the history of `serie`; without one,
    // as it is.
    static frmHistorialAp* Entrar(const QString& serie, QMdiArea* area = nullptr);

    explicit frmHistorialAp(QWidget* parent = nullptr);

    // Lists the history of the serial number in txtSerie.
    void Localizar();

private:
    void Prepara_Grid();

    QLineEdit* txtSerie = nullptr;
    platform::Grid* Grid = nullptr;
    HistorialAp::Lector m_lector;
};
