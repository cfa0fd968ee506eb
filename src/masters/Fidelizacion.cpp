#include "masters/Fidelizacion.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "platform/files.h"

namespace Fidelizacion {

namespace {
const QString kFicheroFidelizacion = QStringLiteral("Conf_Fidelizacion.ini");
}

Ajustes Lee_Fidelizacion()
{
    const QStringList l = platform::readLines(Basico::Ruta_Fichero(kFicheroFidelizacion)).value_or(QStringList());
    Ajustes a;
    a.descuento = l.value(0).trimmed();
    a.caducidad = l.value(1).trimmed();
    a.imprimir = platform::textValue(l.value(2).trimmed()) == 1;
    a.activa = platform::textValue(l.value(3).trimmed()) == 1;
    return a;
}

bool Graba_Fidelizacion(const Ajustes& a)
{
    return platform::writeLines(Basico::Ruta_Fichero(kFicheroFidelizacion),
                                {a.descuento, a.caducidad, a.imprimir ? QStringLiteral(" 1 ") : QStringLiteral(" 0 "),
                                 a.activa ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ")});
}

bool Fidelizacion_Activa()
{
    return Lee_Fidelizacion().activa;
}

bool Fidelizacion_Imprimir()
{
    return Lee_Fidelizacion().imprimir;
}

double Porcentaje()
{
    return Basico::Numero_Tecleado(Lee_Fidelizacion().descuento);
}

double Puntos_Compra(double total)
{
    return Porcentaje() * total / 100;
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
