#pragma once
#include "pos/Tactil.h"

namespace pos_test {

// Adds a line to a touch ticket.
inline void lineaTactil(Tactil::Ticket& t, const QString& codigo, const QString& concepto, double unidades,
                        double precio, double descuento, double tasa, double total)
{
    t.Codigos_Lineas.push_back(codigo);
    t.Conceptos_Lineas.push_back(concepto);
    t.Unidades_Lineas.push_back(unidades);
    t.Precios_Lineas.push_back(precio);
    t.Descuentos_Lineas.push_back(descuento);
    t.Tasas_Lineas.push_back(tasa);
    t.Totales_Lineas.push_back(total);
    t.Articulos_Lineas.push_back(false);
    ++t.Num_Lineas;
}

// The header of touch ticket 27 of series "A", sold by Ana on 12/12/2026 at 09:15, no lines.
inline Tactil::Ticket cabeceraTactil()
{
    Tactil::Ticket t;
    t.Serie = QStringLiteral("A");
    t.Numero_Ticket = 27;
    t.ID = 27;
    t.Ano = 2026;
    t.Fecha_Ticket = QStringLiteral("12/12/2026");
    t.Hora_Ticket = QStringLiteral("09:15");
    t.Dependiente = QStringLiteral("Ana");
    return t;
}

// A saved touch ticket of series "A": 2 units at 1.20 with 10 % off at 21 %, a book at 10 %,
// paid with 20.00 in cash.
inline Tactil::Ticket ticketTactil()
{
    Tactil::Ticket t = cabeceraTactil();
    t.Cliente = QStringLiteral("García López");
    lineaTactil(t, QStringLiteral("8400001"), QStringLiteral("Calcetines de lana"), 2, 1.20, 10, 21, 2.16);
    lineaTactil(t, QStringLiteral("8400002"), QStringLiteral("Libro de cocina"), 1, 11, 0, 10, 11);
    t.Total_Texto = QStringLiteral("13.16");
    t.Cobro.Pon(1, QStringLiteral("Efectivo"), 20);
    t.Cobro.Cambio = 6.84;
    return t;
}

} // namespace pos_test
