/*
 * Checks the table that turns the caption of a document into its type code.
 */
#include <gtest/gtest.h>

#include "sales/Nombre_Interno.h"

// Each caption's type code; any other text, a separator or a caption in other letters, none.
TEST(NombreInterno, TablaDeDocumentos)
{
    struct Caso {
        const char* documento;
        const char* codigo;
    };
    // Two captions share the code Ticket. The match is exact: a trailing space or a missing accent
    // is enough to get an empty code.
    const Caso casos[] = {
        {"Parte de trabajo", "Reps"}, {"Presupuesto", "Pres"}, {"Albarán o nota de entrega", "Alb"},
        {"Factura", "Fact"}, {"Ticket o Factura Simplificada", "Ticket"}, {"Ticket o Fact.Simp.", "Ticket"},
        {"Recibo", "Rec"}, {"Pedido", "Ped"}, {"Albarán de compra", "ACompra"}, {"Factura de compra", "Compras"},
        {"--------------", ""}, {"", ""}, {"factura", ""}, {"Factura ", ""}, {"Albaran de compra", ""},
    };
    // Read as UTF-8 because captions carry accents; as Latin-1, "Albarán" would turn into other
    // letters and match nothing.
    for (const Caso& c : casos)
        EXPECT_EQ(Asistente::Devuelve_Nombre_Interno(QString::fromUtf8(c.documento)), QString::fromUtf8(c.codigo))
            << c.documento;
}
