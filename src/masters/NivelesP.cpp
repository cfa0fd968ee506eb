#include <cmath>

#include "foundation/rutas.h"
#include "masters/NivelPrec.h"
#include "platform/files.h"

namespace NivelPrec {

namespace {

// The whole part of a line of "NPrecios.ini", at least 1.
int lineaNPrecios(int linea)
{
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(QStringLiteral("NPrecios.ini")));
    if (!lineas || lineas->size() <= linea)
        return 1;
    const double valor = std::trunc(platform::textValue(lineas->at(linea).trimmed()));
    return valor < 1 ? 1 : valor > 1000 ? 1000 : int(valor);
}

} // namespace

int Devuelve_Nivel_Precios()
{
    return lineaNPrecios(0);
}

int Devuelve_Nivel_Defecto()
{
    return lineaNPrecios(1);
}

} // namespace NivelPrec
