#include "foundation/numero_tecleado.h"

#include "platform/files.h"

namespace Basico {

double Numero_Tecleado(const QString& texto)
{
    QString numero = texto;
    numero.replace(u',', u'.');
    return platform::textValue(numero);
}

} // namespace Basico
