#pragma once
// The customer search opened by a window's button: `nombre` searched, the row of `codigo` chosen
// and accepted; the search closed.
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/windows/Grid.h"

namespace elige_cliente {

inline void Elige(const QString& nombre, const QString& codigo)
{
    using testing_support::click;
    using testing_support::control;
    frmLocClientes* busca = frmLocClientes::Abierta();
    ASSERT_TRUE(busca);
    control<QComboBox>(busca, "cmbNombre")->setEditText(nombre);
    click(control<QPushButton>(busca, "Command1"));
    auto* lista = control<platform::Grid>(busca, "Grid");
    int fila = 0;
    for (int f = 1; f < lista->rows() && !fila; ++f)
        if (lista->textMatrix(f, 1) == codigo)
            fila = f;
    ASSERT_GT(fila, 0) << codigo.toStdString();
    lista->setRow(fila);
    click(control<QPushButton>(busca, "Command4"));
    testing_support::flushDeletes();
    EXPECT_FALSE(frmLocClientes::Abierta());
}

} // namespace elige_cliente
