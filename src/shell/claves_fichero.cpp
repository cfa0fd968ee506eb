#include "shell/claves_fichero.h"

#include <QFile>

#include "foundation/rutas.h"
#include "masters/Vendedores.h"
#include "platform/files.h"

namespace ClavesFichero {

bool Existe(const QString& nombre)
{
    return platform::fileExists(Basico::Ruta_Fichero(nombre));
}

Estado Comprueba(const QString& nombre, const QString& tecleada,
                 const std::function<QString(const QString&)>& antigua)
{
    const QString ruta = Basico::Ruta_Fichero(nombre);
    const auto linea = platform::readFirstLine(ruta);
    if (!linea)
        return Estado::Ilegible;
    if (Vendedores::Es_Hash(*linea))
        return Vendedores::Password_Valido(*linea, tecleada) ? Estado::Valida : Estado::No_Valida;
    if (!Vendedores::Claves_Iguales(antigua(*linea), tecleada))
        return Estado::No_Valida;
    if (!tecleada.isEmpty())
        Graba(nombre, tecleada);
    return Estado::Valida;
}

bool Graba(const QString& nombre, const QString& password)
{
    const QString ruta = Basico::Ruta_Fichero(nombre);
    if (password.isEmpty())
        return !platform::fileExists(ruta) || QFile::remove(ruta);
    const QString hash = Vendedores::Encripta_Password(password);
    if (hash.isEmpty())
        return false;
    return platform::writeLines(ruta, {hash});
}

} // namespace ClavesFichero
