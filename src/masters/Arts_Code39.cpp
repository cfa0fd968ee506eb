/*
 * Finds the characters of an article code that Code 39 cannot carry and words the warning from
 * them.
 */
#include "masters/Arts_Code39.h"

namespace Arts {

QString Fuera_De_Code39(const QString& codigo)
{
    static const QString signos = QStringLiteral(" -.$/+%");
    QString fuera;
    for (const QChar c : codigo) {
        const char16_t u = c.unicode();
        // Plain ASCII ranges, so accented letters and Ñ are reported.
        const bool lleva = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
            || signos.contains(c);
        // "A_B_#" gives "_#": repeats are dropped and the order kept.
        if (!lleva && !fuera.contains(c))
            fuera += c;
    }
    return fuera;
}

QString Aviso_Code39(const QString& codigo)
{
    const QString fuera = Fuera_De_Code39(codigo);
    if (fuera.isEmpty())
        return {};
    QStringList signos;
    for (const QChar c : fuera)
        signos << QStringLiteral("\"%1\"").arg(c);
    return QStringLiteral("Las etiquetas no imprimen este código en barras: el código de barras Code 39 no admite %1.")
        .arg(signos.join(QStringLiteral(", ")));
}

} // namespace Arts
