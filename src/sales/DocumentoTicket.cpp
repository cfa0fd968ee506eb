/*
 * Keeps one program-wide ticket printer that callers install and print through, and picks which of
 * a document's two total texts is before or after the discount.
 */
#include "sales/DocumentoTicket.h"

namespace Universal {

namespace {

Impresion_Ticket& impresionTicketDocumento()
{
    // Built on first use, so it is ready even during static initialization; starts empty.
    static Impresion_Ticket impresion;
    return impresion;
}

} // namespace

QString Documento_Ticket::Total_Lineas() const
{
    if (!Descuento_Visible)
        return txtTotal;
    return Nombre_Form == QLatin1String("Ticket") ? txtSubTotal : txtTotal;
}

QString Documento_Ticket::Total_Con_Descuento() const
{
    if (!Descuento_Visible)
        return txtTotal;
    return Nombre_Form == QLatin1String("Ticket") ? txtTotal : txtSubTotal;
}

Impresion_Ticket Fija_Imprimir_Ticket(Impresion_Ticket impresion)
{
    // The swap hands back the previous printer, so a caller can reinstall it later.
    std::swap(impresionTicketDocumento(), impresion);
    return impresion;
}

bool Imprimir_Ticket(const Documento_Ticket& Documento, bool Imprime_Totales, QString* error)
{
    const Impresion_Ticket& impresion = impresionTicketDocumento();
    // With no printer installed, `error` stays untouched.
    return impresion ? impresion(Documento, Imprime_Totales, error) : false;
}

} // namespace Universal
