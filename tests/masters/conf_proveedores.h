#pragma once
#include <QString>
#include <gtest/gtest.h>

#include "foundation/ConfGral_ajustes.h"

// Sets elements of the general settings (tab, element, value) and writes them.
inline void ajustaConfGral(std::initializer_list<std::tuple<int, int, const char*>> valores)
{
    ConfGral::Lee_Conf_Gral();
    for (const auto& [pestana, elemento, valor] : valores)
        for (auto& e : ConfGral::Elementos_Conf_Gral())
            if (e.Num_Pestana == pestana && e.Num_Elemento == elemento)
                e.Valor = QString::fromUtf8(valor);
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
}

// Supplier codes asked or not, with an automatic mask of `digitos` zeros (0: a free format).
inline void codigosProveedor(bool usa, int digitos)
{
    const QByteArray d = QByteArray::number(digitos);
    ajustaConfGral({{3, 2, usa ? "1" : "0"}, {3, 3, digitos ? "Autonumérico" : "Libre"}, {3, 4, d.constData()}});
}
