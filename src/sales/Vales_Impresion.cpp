/*
 * Keeps one printer function for the whole process and hands vouchers to it, so the code that
 * prints one need not know the ticket printer.
 */
#include "sales/Vales_Impresion.h"

namespace Vales {

namespace {

Impresor_Vale& valesImpresor()
{
    static Impresor_Vale impresor;
    return impresor;
}

} // namespace

void Instala_Impresion_Vale(Impresor_Vale impresor)
{
    valesImpresor() = std::move(impresor);
}

bool Imprime_Vale(const Vale_Impreso& vale, QString* error)
{
    if (!valesImpresor()) {
        if (error)
            *error = QStringLiteral("La impresión de vales no está disponible.");
        return false;
    }
    return valesImpresor()(vale, error);
}

} // namespace Vales
