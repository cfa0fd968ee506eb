/*
 * Works out the points a total earns, moves them on customers' stored balances and builds the
 * lines a ticket prints. Mueve_Puntos turns a ticket's save into one or two calls of Suma_Puntos,
 * which updates the balance on the caller's connection and queues the change record in the
 * caller's Pendientes. Balances stop at zero, so the points moved can differ from the points asked
 * for. Writes find the customer by code, the printed balance by name.
 */
#include "sales/Fidelizacion_Puntos.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "masters/Arts_Unidad.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Fidelizacion {

double Puntos_Compra(double total)
{
    return Porcentaje() * total / 100;
}

double Puntos_Ticket(double total)
{
    if (!Fidelizacion_Activa())
        return 0;
    // Formatting and parsing back leaves the points with just the decimals the total format shows.
    return platform::textValue(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, Puntos_Compra(total)));
}

bool Suma_Puntos(platform::Database& db, const QString& codigo, double puntos, Arts::Pendientes& despues, double* movidos)
{
    if (movidos)
        *movidos = 0;
    if (codigo.isEmpty() || puntos == 0)
        return true;
    // Points are kept in the currency's total decimals, as they are computed.
    const int decimales = qBound(0, int(Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2)), 4);
    // Reads the balance; nullopt means the query failed. An unknown code reads as 0, and since the
    // UPDATE then matches no row, it counts as success with nothing moved.
    const auto tiene = [&db, &codigo]() -> std::optional<double> {
        const QVariant v = db.scalar(QStringLiteral("SELECT COALESCE(Fidelizacion, 0) FROM Clientes WHERE Codigo = ? LIMIT 1"), {codigo});
        if (db.lastErrorKind() != platform::DbError::None)
            return std::nullopt;
        return v.toDouble();
    };
    // Without `movidos` no reading is needed, and the 0 merely lets the failure check below pass.
    const auto antes = movidos ? tiene() : std::optional<double>(0);
    // With 5 points stored and -8 asked, max(0, -3) stores 0 and `movidos` becomes -5.
    if (!antes
        || !db.execute(
            QStringLiteral("UPDATE Clientes SET Fidelizacion = max(0, round(COALESCE(Fidelizacion, 0) + ?, ?)) WHERE Codigo = ?"),
            {puntos, decimales, codigo}))
        return false;
    if (movidos) {
        const auto ahora = tiene();
        if (!ahora)
            return false;
        *movidos = Monedas::Redondea_Decimales(*ahora - *antes, decimales);
    }
    // The code is captured by value because the queued action can outlive this call's reference.
    despues.anade([codigo] {
        mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("Clientes"),
                                         mdOnline::Clave_Online(QStringLiteral("Codigo"), codigo));
    });
    return true;
}

std::optional<double> Mueve_Puntos(platform::Database& db, bool Existe, const QString& Codigo_Antes, double Antes,
                                   const QString& Codigo, double Puntos, Arts::Pendientes& despues)
{
    double movidos = 0;
    // Stored 10 and now 12 moves only 2 and returns 12. If the card is down to 4 and the ticket
    // now gives 0, only -4 moves and the ticket keeps 6.
    if (Existe && Codigo_Antes == Codigo) {
        if (!Suma_Puntos(db, Codigo, Puntos - Antes, despues, &movidos))
            return std::nullopt;
        // Without a customer no card moves, so the ticket keeps the points as computed.
        return Codigo.isEmpty() ? Puntos : Antes + movidos;
    }
    if ((Existe && !Suma_Puntos(db, Codigo_Antes, -Antes, despues)) || !Suma_Puntos(db, Codigo, Puntos, despues, &movidos))
        return std::nullopt;
    return Codigo.isEmpty() ? Puntos : movidos;
}

bool Asegura_Columna_Puntos(platform::Database& db, const QString& esquema, const QString& tabla)
{
    const auto hay = db.tableHasColumn(tabla, kColumnaPuntos, esquema);
    if (!hay)
        return false;
    // An existing column ends here without altering the table, so the call can be repeated before
    // each use.
    return *hay
           || db.execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 DOUBLE").arg(esquema, tabla, kColumnaPuntos));
}

double Puntos_Guardados(const std::optional<double>& guardados, double total)
{
    return guardados ? *guardados : Puntos_Ticket(total);
}

bool Misma_Compra(const QString& Codigo_Guardado, double Total_Guardado, const QString& Codigo, double Total)
{
    // Comparing whole cents ignores floating-point noise: 10.004 and 10 both become 1000.
    return Codigo_Guardado == Codigo && std::llround(Total_Guardado * 100) == std::llround(Total * 100);
}

double Puntos_Acumulados_del_Cliente(platform::Database& db, const QString& cliente)
{
    return db.scalar(QStringLiteral("SELECT Fidelizacion FROM Clientes WHERE Nombre = ? LIMIT 1"), {cliente}).toDouble();
}

double Puntos_Acumulados_del_Cliente(const QString& cliente)
{
    auto db = Basico::abreVentas();
    return db ? Puntos_Acumulados_del_Cliente(*db, cliente) : 0;
}

QStringList Calculo_Impresion_de_Fidelizacion(const QString& Nombre_Form, const QString& cliente, double total)
{
    const Ajustes a = Lee_Fidelizacion();
    if (Nombre_Form != QLatin1String("Ticket") || !a.imprimir || !a.activa || cliente == QLatin1String("VENTAS CONTADO"))
        return {};
    const QString& moneda = Basico::Moneda_Activa;
    return {QStringLiteral("-------------"), QString(),
            QStringLiteral("Puntos por esta compra: ") + Monedas::Formato_Moneda_Final(moneda, Puntos_Compra(total)),
            QStringLiteral("Puntos acumulados: ")
                + Monedas::Formato_Moneda_Final(moneda, Puntos_Acumulados_del_Cliente(cliente))};
}

} // namespace Fidelizacion
