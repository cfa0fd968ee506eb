/*
 * Checks the name a document is printed with: its type in words, then the series and the number
 * joined by a hyphen.
 */
#include <gtest/gtest.h>

#include "sales/Nombre_Impreso.h"

TEST(NombreImpreso, TipoEnPalabrasSerieYNumero)
{
    // A blank series counts as none, so " " and 3 give "Presupuesto 3" without a hyphen. A type
    // without words of its own, such as Otro, is printed as it is.
    const struct {
        const char* tipo;
        const char* serie;
        qint32 numero;
        const char* nombre;
    } casos[] = {
        {"Fact", "A", 12, "Factura A-12"},           {"Alb", "", 7, "Albarán 7"},
        {"Pres", " ", 3, "Presupuesto 3"},           {"Reps", "T", 1, "Parte de trabajo T-1"},
        {"ACompra", "", 4, "Albarán de compra 4"},   {"Compras", "", 5, "Factura de compra 5"},
        {"Ped", "", 9, "Pedido 9"},                  {"Otro", "", 2, "Otro 2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Universal::Nombre_Impreso(QString::fromLatin1(c.tipo), QString::fromLatin1(c.serie), c.numero),
                  QString::fromUtf8(c.nombre))
            << c.tipo;
}
