#pragma once

class QComboBox;
class QGridLayout;
class QLabel;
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

} // namespace masters
