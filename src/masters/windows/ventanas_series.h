#pragma once
#include <QPointer>

#include "foundation/windows/form_support.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QMdiArea;
class QWidget;

// Pieces shared by the windows of series, counters and taxes.
namespace masters {

// The "&Serie:" label (Label8) and the series combo (cmbSerie), on the first row of `rejilla`.
struct Combo_Series {
    QLabel* Label8;
    QComboBox* cmbSerie;
};
Combo_Series Crea_Combo_Series(QWidget* padre, QGridLayout* rejilla);

// Fills the combo with the series in order, the default one chosen (none when no series is
// marked default). Returns the number of series.
int Rellena_Combo_Series(QComboBox* cmbSerie);
// Hides the combo and its label when it holds fewer than two series.
void Oculta_Si_Una(const Combo_Series& combo);

// Shows the window of a single-instance kind: the open one is brought to the front; otherwise a
// new one is made and shown without waiting, as a child window of `area` when one is given.
template <class T>
T* Muestra_Unica(QPointer<T>& instancia, QMdiArea* area)
{
    if (instancia) {
        form_support::bringToFront(instancia);
        return instancia;
    }
    instancia = new T;
    form_support::showForm(instancia, area);
    return instancia;
}

} // namespace masters
