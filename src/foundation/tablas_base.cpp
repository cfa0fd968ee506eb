/*
 * Works out from a file name alone which tables a database must hold, and checks an open database
 * against that list.
 */
#include "foundation/tablas_base.h"

#include <algorithm>

#include "platform/database.h"

namespace Basico {

QStringList Tablas_Base(const QString& Nombre_Base)
{
    // A safety copy ("2016.001", "Ventas.002") holds the tables of its database.
    QString nombre = Nombre_Base.toLower();
    // Each suffix is four characters long, hence the fixed chop: "2016.001" becomes "2016", which
    // then passes the year test.
    for (const char* extension : {".mdb", ".001", ".002"})
        if (nombre.endsWith(QLatin1String(extension))) {
            nombre.chop(4);
            break;
        }
    const bool anual = nombre.size() == 4
        && std::all_of(nombre.cbegin(), nombre.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (anual)
        return {QStringLiteral("GralFact"), QStringLiteral("DetFact")};
    // Matches anywhere in the name, unlike the exact comparisons below.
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
    // A name of no known kind has an empty list, so it passes too.
    return true;
}

} // namespace Basico
