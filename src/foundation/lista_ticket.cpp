/*
 * Builds the list as one string, where each piece brings its own CR LF in front, so nothing
 * follows the last row.
 */
#include "foundation/lista_ticket.h"

#include <QtGlobal>

namespace Basico {

QString Texto_Lista_Ticket(const QString& Cabecera, const QString& FechaIni, const QString& FechaFin,
                           const QString& Cliente, const std::vector<std::array<QString, 3>>& filas, int W)
{
    const QString salto = QStringLiteral("\r\n");
    QString texto = Cabecera;
    if (!FechaIni.isEmpty())
        texto += salto + QStringLiteral("Fecha Inicio: ") + FechaIni;
    if (!FechaFin.isEmpty())
        texto += salto + QStringLiteral("Fecha Fin: ") + FechaFin;
    if (!Cliente.isEmpty())
        texto += salto + (QStringLiteral("Cliente: ") + Cliente).left(qMax(0, W));
    texto += salto;
    for (const auto& [numero, fecha, importe] : filas) {
        QString linea = numero.left(5).leftJustified(5, u' ') + QStringLiteral("| ") + fecha + QStringLiteral(" |");
        // With W = 32 and a ten-character date the line so far is 5 + 2 + 10 + 2 = 19 long,
        // leaving 13 for the amount. An amount is not cut, so a long one passes W.
        if (linea.size() < W)
            linea += importe.rightJustified(W - linea.size(), u' ');
        else
            linea += importe;
        texto += salto + linea;
    }
    return texto;
}

} // namespace Basico
