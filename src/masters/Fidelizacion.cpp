/*
 * Keeps the loyalty settings in a small text file where a line's position alone tells which
 * setting it holds, so reader and writer must keep the same order. Nothing is cached: each query
 * reads the file again and sees the last save.
 */
#include "masters/Fidelizacion.h"

#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "platform/files.h"

namespace Fidelizacion {

namespace {
const QString kFicheroFidelizacion = QStringLiteral("Conf_Fidelizacion.ini");
}

Ajustes Lee_Fidelizacion()
{
    // An unreadable or short file gives empty texts for the items it lacks.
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

} // namespace Fidelizacion
