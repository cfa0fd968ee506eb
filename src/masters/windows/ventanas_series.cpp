/*
 * Creates, fills and hides the series selector. Rellena_Combo_Series must run before
 * Oculta_Si_Una, which goes by the number of items and would hide a combo not yet filled.
 */
#include "masters/windows/ventanas_series.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "masters/Series.h"

namespace masters {

Combo_Series Crea_Combo_Series(QWidget* padre, QGridLayout* rejilla)
{
    Combo_Series c;
    c.Label8 = new QLabel(QStringLiteral("&Serie:"), padre);
    c.Label8->setObjectName(QStringLiteral("Label8"));
    c.cmbSerie = new QComboBox(padre);
    c.cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    c.Label8->setBuddy(c.cmbSerie);
    rejilla->addWidget(c.Label8, 0, 0);
    rejilla->addWidget(c.cmbSerie, 0, 1);
    return c;
}

int Rellena_Combo_Series(QComboBox* cmbSerie)
{
    const Series::Lista_Combo lista = Series::Rellena_Series();
    cmbSerie->clear();
    cmbSerie->addItems(lista.series);
    cmbSerie->setCurrentIndex(lista.defecto);
    return cmbSerie->count();
}

void Oculta_Si_Una(const Combo_Series& combo)
{
    // Hiding leaves the selection alone, so the only series can still be read from the combo.
    if (combo.cmbSerie->count() < 2) {
        combo.cmbSerie->hide();
        combo.Label8->hide();
    }
}

} // namespace masters
