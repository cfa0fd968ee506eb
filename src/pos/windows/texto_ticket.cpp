/*
 * Sends text printouts to the ticket printer of the default series and plugs that route, the
 * company heading, the line width and the cash drawer into the shared Basico printer object. The
 * hooks look up the default series and the settings when they are called, not when they are
 * installed.
 */
#include "pos/windows/texto_ticket.h"

#include "foundation/impresion_ticket.h"
#include "masters/Series.h"
#include "pos/ConfTicket.h"
#include "pos/Universal.h"
#include "pos/windows/impresion_texto.h"

namespace Universal {

bool Imprime_Texto_Ticket(const QString& Cadena, QString* error)
{
    const QString serie = Series::Serie_Defecto();
    if (ConfTicket::Puerto_LPT1(serie)) {
        // Imprime_LPT1 works on local copies, so the caller's text stays as it was.
        QString texto = Cadena;
        QString puerto = ConfTicket::Devuelve_Puerto_Impresora(serie);
        return Imprime_LPT1(texto, puerto, serie, error);
    }
    // This route reports no failure: the Windows writer returns nothing.
    Imprime_Printer_Windows(Cadena, ConfTicket::Impresora_Tickets(serie), serie);
    return true;
}

void Instala_Impresion_Ticket()
{
    auto& i = Basico::Impresora_Ticket();
    i.Nombre_Empresa = [] { return ConfTicket::Devuelve_Nombre_Empresa(); };
    i.Datos_Empresa = [] { return ConfTicket::Devuelve_Datos_Empresa(); };
    i.Imprime = [](const QString& Cadena, QString* error) { return Imprime_Texto_Ticket(Cadena, error); };
    i.Caracteres = [] { return int(ConfTicket::Devuelve_Caracteres_Ticket(Series::Serie_Defecto())); };
    i.Abre_Cajon = [](QString* error) { return ConfTicket::Abre_Cajon(Series::Serie_Defecto(), true, false, error); };
}

} // namespace Universal
