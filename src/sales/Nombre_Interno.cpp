/*
 * Translates a document caption into its type code by searching a fixed table from the top.
 */
#include "sales/Nombre_Interno.h"

namespace Asistente {

QString Devuelve_Nombre_Interno(const QString& Documento)
{
    struct Nombre {
        const char* titulo;
        const char* codigo;
    };
    // Two captions share "Ticket", so a code does not always lead back to one caption.
    static const Nombre nombres[] = {
        {"Parte de trabajo", "Reps"},
        {"Presupuesto", "Pres"},
        {"Albarán o nota de entrega", "Alb"},
        {"Factura", "Fact"},
        {"Ticket o Factura Simplificada", "Ticket"},
        {"Ticket o Fact.Simp.", "Ticket"},
        {"Recibo", "Rec"},
        {"Pedido", "Ped"},
        {"Albarán de compra", "ACompra"},
        {"Factura de compra", "Compras"},
    };
    // The match is exact, letter case and accents included: "factura" finds nothing.
    for (const Nombre& n : nombres)
        if (Documento == QString::fromUtf8(n.titulo))
            return QString::fromUtf8(n.codigo);
    return QString();
}

} // namespace Asistente
