/*
 * Prints a profitability page by taking a Trabajo_Informe through its date lines, grid and
 * Termina, and turns numbers into cell text of up to 15 significant digits.
 */
#include "reports/windows/impresion_rentabilidad.h"

#include <QLineEdit>

#include "platform/windows/Grid.h"
#include "reports/windows/marco_informe.h"

namespace Informes {

QString Celda_Unidades(double valor)
{
    return QString::number(valor, 'g', 15);
}

void Imprime_Rentabilidad(const QString& Titulo, const Fechas_Informe& fechas, platform::Grid& Grid)
{
    Trabajo_Informe trabajo(Titulo, {false, true, true});
    Imprime_Fechas(trabajo, fechas, QStringLiteral("Fecha inicial: "), QStringLiteral("Fecha final: "));
    trabajo.Grid(Grid);
    trabajo.Termina();
}

} // namespace Informes
