#pragma once
#include <QString>

namespace ConfTicket {

// Where the ticket's printer, drawer and display are chosen, said after a device fault.
inline const QString Donde_Elegir_Impresora = QStringLiteral(
    "Puede elegir otra impresora o puerto en Configuraciones > Configurar impresiones de ventas > "
    "Configurar impresiones de tickets o facturas simplificadas.");

} // namespace ConfTicket
