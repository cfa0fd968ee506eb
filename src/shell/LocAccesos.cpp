/*
 * Checks the two dates of a search and reads the matching rows of the openings log. Valida_Fechas
 * works on the typed texts and names the field at fault; Busca_Accesos takes dates already
 * converted and returns rows formatted for the grid. A database that cannot be opened and a search
 * without matches both give an empty list.
 */
#include "shell/LocAccesos.h"

#include "dialogs/Calendar.h"
#include "foundation/base_ventas.h"
#include "foundation/conversiones.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/query.h"

namespace LocAccesos {

// Stops at the first failure, so the user sees one message at a time. The order of the two dates
// is not compared: an end before the start passes and simply finds nothing.
Fallo_Fecha Valida_Fechas(const QString& inicial, const QString& final_)
{
    const auto falla = [](const QString& mensaje) {
        platform::msgBox(mensaje, platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
    };
    if (inicial.isEmpty()) {
        falla(QStringLiteral("La fecha inicial no puede dejarse en blanco."));
        return Fallo_Fecha::Inicial;
    }
    if (!Calendar::Lee_Fecha(inicial)) {
        falla(QStringLiteral("La fecha inicial no es correcta."));
        return Fallo_Fecha::Inicial;
    }
    if (final_.isEmpty()) {
        falla(QStringLiteral("La fecha final no puede dejarse en blanco."));
        return Fallo_Fecha::Final;
    }
    if (!Calendar::Lee_Fecha(final_)) {
        falla(QStringLiteral("La fecha final no es correcta."));
        return Fallo_Fecha::Final;
    }
    return Fallo_Fecha::Ninguno;
}

// Both dates must be valid, since an invalid QDate formats as an empty text and would spoil the
// limits.
std::vector<Fila> Busca_Accesos(const QDate& inicial, const QDate& final_, const QString& dependiente)
{
    std::vector<Fila> filas;
    QString sql = QStringLiteral("SELECT Login, Fecha, Tipo FROM Aperturas WHERE Fecha>=? AND Fecha<=?");
    // Fecha holds date and time as digits, so comparing texts follows time. For 5 March 2024 the
    // limits are "202403050000" and "202403059999", the latter above any real hour of that day.
    QVariantList parametros{inicial.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000"),
                            final_.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("9999")};
    if (!dependiente.isEmpty()) {
        sql += QStringLiteral(" AND Login =?");
        // Values are bound by position, so the seller must follow the two dates as in the SQL.
        parametros << dependiente;
    }
    auto db = Basico::abreVentas();
    if (!db)
        return filas;
    // Read forward-only: the log grows with every day of the shop.
    auto q = db->prepare(sql);
    if (!q || !q->bind(parametros))
        return filas;
    while (q->next()) {
        const QString fecha = q->text(1);
        // Any Tipo other than 1 is listed as "Cierre".
        filas.push_back({q->text(0), q->number(2) == 1 ? QStringLiteral("Apertura") : QStringLiteral("Cierre"),
                         Basico::Fecha_Texto(fecha.left(8)),
                         Basico::Hora_Texto(fecha.mid(8))});
    }
    return filas;
}

} // namespace LocAccesos
