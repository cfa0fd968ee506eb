#include "sales/Ticket_Ajustes.h"

#include <QStringList>
#include <cmath>

#include "foundation/rutas.h"
#include "platform/files.h"

namespace Ticket {

namespace {

std::optional<QStringList> ticketAjustesLineas(const char* nombre)
{
    const QString ruta = Basico::Ruta_Fichero(QString::fromLatin1(nombre));
    if (!platform::fileExists(ruta))
        return std::nullopt;
    return platform::readLines(ruta);
}

double ticketAjustesValor(const QStringList& lineas, int i)
{
    return platform::textValue(lineas.value(i).trimmed());
}

const char* const kTicketAjustesImpresion = "boImprimeTicket.ini";
const char* const kTicketAjustesApertura = "apertura.ini";

} // namespace

bool Lee_Imprimir()
{
    const auto l = ticketAjustesLineas(kTicketAjustesImpresion);
    return !l || ticketAjustesValor(*l, 0) != 0;
}

bool Lee_Desglose()
{
    const auto l = ticketAjustesLineas(kTicketAjustesImpresion);
    // A simplified invoice shows the rates: the breakdown is on unless the file turns it off.
    return !l || l->size() < 2 || ticketAjustesValor(*l, 1) != 0;
}

int Lee_Copias()
{
    const auto l = ticketAjustesLineas(kTicketAjustesImpresion);
    if (!l)
        return 1;
    // A half goes to the even number, as every stored count does: "2.5" is 2 copies.
    const double v = std::nearbyint(ticketAjustesValor(*l, 2));
    return v < 1 ? 1 : v > 1000 ? 1000 : int(v);
}

bool Graba_Opciones_Impresion(bool Imprimir, bool Desglose, const QString& Copias)
{
    return platform::writeLinesIfChanged(Basico::Ruta_Fichero(QString::fromLatin1(kTicketAjustesImpresion)),
                                {platform::settingsNumber(Imprimir ? 1 : 0), platform::settingsNumber(Desglose ? 1 : 0), Copias});
}

std::optional<int> Lee_Apertura()
{
    const auto l = ticketAjustesLineas(kTicketAjustesApertura);
    if (!l)
        return std::nullopt;
    const double v = std::round(ticketAjustesValor(*l, 0));
    return std::abs(v) > 1e6 ? 0 : int(v);
}

bool Graba_Apertura(bool Abrir)
{
    return platform::writeLinesIfChanged(Basico::Ruta_Fichero(QString::fromLatin1(kTicketAjustesApertura)),
                                {platform::settingsNumber(Abrir ? 1 : 0)});
}

} // namespace Ticket
