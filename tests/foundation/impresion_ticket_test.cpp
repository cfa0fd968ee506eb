#include <gtest/gtest.h>

#include "foundation/impresion_ticket.h"

namespace {

// A caption and its amount: a blank at least between them, the amount at the edge, every line
// within the width; a caption too long wrapped at its blanks.
TEST(ImpresionTicket, CaptionAndAmountWithinTheWidth)
{
    const struct {
        const char* resena;
        const char* importe;
        int ancho;
        const char* esperado;
    } casos[] = {
        {"TOTAL:", "9.95", 24, "TOTAL:              9.95"},
        {"TOTAL TICKET: ", "85.04", 25, "TOTAL TICKET:       85.04"},
        // Full to the edge with no blank before: wrapped instead.
        {"Efectivo Entregado:", "100.00", 25, "Efectivo\r\nEntregado:         100.00"},
        {"Total menos retenciones:", "8.33", 25, "Total menos\r\nretenciones:         8.33"},
        // A word longer than the room left: the caption on its lines, the amount below.
        {"Transferencia-bancaria:", "1234.56", 25, "Transferencia-bancaria:\r\n                  1234.56"},
        {"", "5.00", 8, "    5.00"},
        {"Cambio:", "0.05", 0, "Cambio: 0.05"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Basico::Linea_Importe_Ticket(QString::fromUtf8(c.resena), QString::fromUtf8(c.importe), c.ancho),
                  QString::fromUtf8(c.esperado))
            << c.resena;
}

TEST(ImpresionTicket, TextsBreakAtBlanks)
{
    const struct {
        const char* texto;
        int ancho;
        QStringList esperado;
    } casos[] = {
        {"Panadería y Confitería Hermanos Muñoz", 25, {"Panadería y Confitería", "Hermanos Muñoz"}},
        {"Ana     Pozo", 4, {"Ana", "Pozo"}},
        {"Supercalifragilístico", 8, {"Supercal", "ifragilí", "stico"}},
        {"Nadie Conocido", 5, {"Nadie", "Conoc", "ido"}},
        {"", 10, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Basico::Parte_En_Palabras(QString::fromUtf8(c.texto), c.ancho), c.esperado) << c.texto;
}

// Every printed line kept to the ticket's width: a longer line broken at its blanks, the others,
// empty ones and the last line ending included, left as they are.
TEST(ImpresionTicket, TextoAlAnchoDelTicket)
{
    const struct {
        const char* texto;
        int ancho;
        const char* esperado;
    } casos[] = {
        {"realizada por Talleres Martínez S.L.\r\n", 25, "realizada por Talleres\r\nMartínez S.L.\r\n"},
        {"Tienda\r\n\r\nEntrega de 5.00 EUR\r\n", 25, "Tienda\r\n\r\nEntrega de 5.00 EUR\r\n"},
        {"1234567890123456789012345\r\n", 25, "1234567890123456789012345\r\n"},
        {"12345678901234567890123456", 25, "1234567890123456789012345\r\n6"},
        {"a b c", 1, "a\r\nb\r\nc"},
        {"Ana Pozo", 0, "Ana Pozo"},
        {"", 25, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Basico::Ajusta_Al_Ticket(QString::fromUtf8(c.texto), c.ancho), QString::fromUtf8(c.esperado)) << c.texto;
}

} // namespace
