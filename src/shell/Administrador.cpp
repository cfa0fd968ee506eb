/*
 * Applies the password file services of ClavesFichero to Administrador.ini.
 */
#include "shell/Administrador.h"


namespace Administrador {

namespace {
const QString kFichero = QStringLiteral("Administrador.ini");
}

bool Existe_Password()
{
    return ClavesFichero::Existe(kFichero);
}

ClavesFichero::Estado Comprueba_Password(const QString& texto)
{
    // The older form here is plain text, so the conversion returns the line unchanged.
    return ClavesFichero::Comprueba(kFichero, texto, [](const QString& linea) { return linea; });
}

bool Graba_Password(const QString& texto)
{
    return ClavesFichero::Graba(kFichero, texto);
}

} // namespace Administrador
