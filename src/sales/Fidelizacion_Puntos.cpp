#include "sales/Fidelizacion_Puntos.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/database.h"

namespace Fidelizacion {

double Puntos_Compra(double total)
{
    return Porcentaje() * total / 100;
}

bool Misma_Compra(const QString& Codigo_Guardado, double Total_Guardado, const QString& Codigo, double Total)
{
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
