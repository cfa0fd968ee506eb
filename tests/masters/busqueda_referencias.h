#pragma once
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "masters/Arts_Graba.h"
#include "masters/windows/frmLocArts.h"
#include "platform/windows/Grid.h"

// An article saved through the card's save with its supplier reference and, when given, its sale
// price without taxes.
inline void altaConReferencia(const char* codigo, const char* concepto, const char* referencia, const char* base = "")
{
    Arts::Ficha f;
    f.codigo = QString::fromUtf8(codigo);
    f.concepto = QString::fromUtf8(concepto);
    f.txtReferencia = QString::fromUtf8(referencia);
    if (*base) {
        f.precios.Selecciona_Nivel(1);
        f.precios.Pon_Nivel(1, QString::fromUtf8(base), QString::fromUtf8(base));
    }
    QString error;
    ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
}

// In the open article search: shows the supplier references, chooses the row of that concept and
// accepts it; the search has closed afterwards.
inline void eligeConReferencias(const char* concepto)
{
    QPointer<frmLocArts> busqueda = frmLocArts::Instancia();
    ASSERT_TRUE(busqueda);
    testing_support::control<QCheckBox>(busqueda, "Check1")->setChecked(true);
    auto* g = testing_support::control<platform::Grid>(busqueda, "Grid");
    int elegida = 0;
    for (int i = 1; i < g->rows(); ++i)
        if (g->textMatrix(i, 3) == QString::fromUtf8(concepto))
            elegida = i;
    ASSERT_GT(elegida, 0) << concepto;
    g->setRow(elegida);
    testing_support::click(testing_support::control<QPushButton>(busqueda, "Command4"));
    testing_support::flushDeletes();
    EXPECT_TRUE(busqueda.isNull());
}
