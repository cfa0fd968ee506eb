#include "sales/Ticket_Ajustes.h"

#include <QStringList>
#include <cmath>

#include "foundation/rutas.h"
#include "platform/file_mark.h"
#include "platform/files.h"

namespace Ticket {

namespace {

const char* const kTicketAjustesImpresion = "boImprimeTicket.ini";
const char* const kTicketAjustesApertura = "apertura.ini";

// The lines of one of the two files, read again only when the file changed (looked at once a
// call: another till may write it); nullopt when it is missing.
std::optional<QStringList> ticketAjustesLineas(const char* nombre)
{
    static platform::KeptByFile<std::optional<QStringList>> impresion, apertura;
    auto& leidas = qstrcmp(nombre, kTicketAjustesImpresion) == 0 ? impresion : apertura;
    const QString ruta = Basico::Ruta_Fichero(QString::fromLatin1(nombre));
    return leidas.get(ruta, [&]() -> std::optional<QStringList> {
        if (!platform::fileExists(ruta))
            return std::nullopt;
        return platform::readLines(ruta);
    });
}

// Writes the file unless it already holds these lines.
bool ticketAjustesGraba(const char* nombre, const QStringList& lineas)
{
    if (ticketAjustesLineas(nombre) == lineas)
        return true;
    return platform::writeLinesIfChanged(Basico::Ruta_Fichero(QString::fromLatin1(nombre)), lineas);
}

double ticketAjustesValor(const QStringList& lineas, int i)
{
    return platform::textValue(lineas.value(i).trimmed());
}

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
    return ticketAjustesGraba(kTicketAjustesImpresion,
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
    return ticketAjustesGraba(kTicketAjustesApertura, {platform::settingsNumber(Abrir ? 1 : 0)});
}

} // namespace Ticket
