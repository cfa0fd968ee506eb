#pragma once
#include <QDate>
#include <QStringList>

#include "foundation/base_ventas.h"
#include "platform/database.h"
#include "sales/Ventas_Dia.h"

namespace testing_support {

// What one day reads of its sales, a document a row: "Ticket 30: 1250 | Pendiente 1250" (its
// sale, then each payment part by closing line, in cents).
inline QStringList Dia_Leido(const QDate& dia)
{
    QStringList filas;
    auto db = Basico::abreVentas();
    if (!db)
        return {QStringLiteral("sin Ventas.mdb")};
    for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*db, dia, dia.addDays(1), std::nullopt).Documentos) {
        QString f = QStringLiteral("%1 %2: %3").arg(d.Tipo).arg(d.Numero).arg(d.A_Pagar);
        for (const Ventas_Dia::Parte& p : d.Pagos)
            f += QStringLiteral(" | %1 %2").arg(p.Cuenta()).arg(p.Centimos);
        filas << f;
    }
    return filas;
}

} // namespace testing_support
