/*
 * Lists the customers with a non-zero balance and offers the values for narrowing that list.
 * Localiza_Deudores turns the filter into one parameterised query and delivers each balance with
 * its sign turned and cut to cents, ready for Texto_Deudor to format. Each query opens its own
 * connection, and a database that cannot be opened gives an empty list, the same as no matches.
 */
#include "masters/Clientes_saldo.h"

#include <QFileInfo>
#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/conversiones.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/LocArts.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Clientes {

std::vector<Deudor> Localiza_Deudores(const Filtro_Deudores& filtro)
{
    std::vector<Deudor> deudores;
    auto db = Basico::abreVentas();
    if (!db)
        return deudores;
    QString sql = QStringLiteral("SELECT Codigo, Nombre, Saldo FROM Clientes WHERE Saldo <> 0");
    QVariantList valores;
    auto contiene = [&](const QString& texto, const QString& columna) {
        if (texto.trimmed().isEmpty())
            return;
        // The typed text is bound, not written into the SQL; each placeholder must be added
        // together with its value to keep both in step.
        sql += QStringLiteral(" AND [%1] LIKE ? ESCAPE '\\'").arg(columna);
        valores << LocArts::Patron_Contiene(texto);
    };
    contiene(filtro.nombre, QStringLiteral("Nombre"));
    if (!filtro.codigo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Codigo = ?");
        valores << filtro.codigo;
    }
    contiene(filtro.poblacion, QStringLiteral("Población"));
    contiene(filtro.provincia, QStringLiteral("Provincia"));
    auto rs = db->openRecordset(sql, valores);
    for (; rs && !rs->eof(); rs->moveNext()) {
        // The balance as stored: 12.345 stays 12.345 before the cents are taken.
        const double saldo = rs->number(QStringLiteral("Saldo"));
        // Rounds the turned amount up to a cent: 12.345 gives floor(1234.5) = 1234, so -12.34, and
        // -12.345 gives 12.35. The tiny relative margin stops 0.29 * 100, held as 28.999..., from
        // falling to 28.
        double mostrado = -std::floor(saldo * 100 + 1e-9 * std::abs(saldo * 100)) / 100;
        // A stored 0.004 ends as -0.0, which equals 0; assigning 0 drops the minus sign.
        if (mostrado == 0)
            mostrado = 0;
        deudores.push_back({rs->text(QStringLiteral("Codigo")), rs->text(QStringLiteral("Nombre")), mostrado});
    }
    return deudores;
}

QString Texto_Deudor(double saldo)
{
    return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, saldo);
}

QStringList Valores_Clientes(const QString& columna)
{
    QStringList valores;
    // A column name cannot be bound as a parameter, so only these three may enter the SQL text.
    static const QStringList permitidas = {QStringLiteral("Nombre"), QStringLiteral("Población"), QStringLiteral("Provincia")};
    if (!permitidas.contains(columna))
        return valores;
    auto db = Basico::abreVentas();
    if (!db)
        return valores;
    auto rs = db->openRecordset(QStringLiteral("SELECT DISTINCT [%1] AS Valor FROM Clientes ORDER BY [%1]").arg(columna));
    for (; rs && !rs->eof(); rs->moveNext())
        if (!rs->isNull(QStringLiteral("Valor")))
            valores << rs->text(QStringLiteral("Valor"));
    return valores;
}

} // namespace Clientes
