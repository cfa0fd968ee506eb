/*
 * Keeps the user name and password as two lines whose position alone tells them apart, so reading
 * and writing must use the same order.
 */
#include "foundation/ConfEnvio.h"

#include "foundation/rutas.h"
#include "platform/files.h"

namespace ConfEnvio {

namespace {
QString Ruta()
{
    return Basico::Ruta_Fichero(QStringLiteral("Trans_Remota.ini"));
}
}

Datos_Envio Lee_Trans_Remota()
{
    Datos_Envio datos;
    const QString ruta = Ruta();
    if (!platform::fileExists(ruta))
        return datos;
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return datos;
    // value() gives an empty string past the end, so a short file needs no size check.
    datos.Usuario = lineas->value(0);
    datos.Clave = lineas->value(1);
    return datos;
}

bool Graba_Trans_Remota(const Datos_Envio& Datos)
{
    return platform::writeLines(Ruta(), {Datos.Usuario, Datos.Clave});
}

bool Se_Puede_Guardar(const QString& Texto)
{
    // A break inside Usuario would push Clave down a line, and the read by position would return
    // the wrong text.
    if (Texto.contains(u'\r') || Texto.contains(u'\n'))
        return false;
    return platform::fromCp1252(platform::toCp1252(Texto)) == Texto;
}

} // namespace ConfEnvio
