#include "foundation/tablas_base.h"

#include <QRegularExpression>

#include "platform/database.h"

namespace Basico {

QStringList Tablas_Base(const QString& Nombre_Base)
{
    // A safety copy ("2016.001", "Ventas.002") holds the tables of its database.
    static const QRegularExpression extension(QStringLiteral("\\.(mdb|001|002)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anual(QStringLiteral("^\\d{4}$"));
    const QString nombre = Nombre_Base.toLower().remove(extension);
    if (anual.match(nombre).hasMatch())
        return {QStringLiteral("GralFact"), QStringLiteral("DetFact")};
    if (nombre.contains(QLatin1String("ventas")))
        return {QStringLiteral("Arts")};
    if (nombre == QLatin1String("cajon"))
        return {QStringLiteral("Aperturas")};
    if (nombre == QLatin1String("cpostal"))
        return {QStringLiteral("CPostal")};
    if (nombre == QLatin1String("aparatos"))
        return {QStringLiteral("Aparatos")};
    if (nombre == QLatin1String("nivelesp"))
        return {QStringLiteral("NivelesP")};
    return {};
}

bool Tiene_Tablas_Base(platform::Database& db, const QString& Nombre_Base)
{
    for (const QString& t : Tablas_Base(Nombre_Base))
        if (!db.tableExists(t))
            return false;
    return true;
}

} // namespace Basico
