/*
 * Replaces both quote characters of a text; each double quote lengthens it by one.
 */
#include "foundation/campos.h"

namespace Basico {

QString Texto_Normalizado(const QString& texto)
{
    QString limpio = texto;
    limpio.replace(QChar(39), QChar(180));
    limpio.replace(QChar(34), QStringLiteral("``"));
    return limpio;
}

} // namespace Basico
