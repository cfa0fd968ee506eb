/*
 * Reads the highest stored number of a document type from its table in a yearly file. The overload
 * taking a year finds and opens that file, then passes it to the overload on an open database,
 * which runs the query.
 */
#include "sales/Ultimo_Numero.h"

#include <QFileInfo>

#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "platform/database.h"

namespace Universal {

qint32 Ultimo_Numero(platform::Database& ano, const QString& NForm, qint32 Numero_Def)
{
    // The table name comes only from the fixed list of document types.
    if (!Esquema::Tipos_Documento().contains(NForm))
        return Numero_Def;
    const QVariant v = ano.scalar(QStringLiteral("SELECT Max(Numero) AS Maximo FROM Gral%1").arg(NForm));
    // Max over an empty table still yields a row, holding Null, so Null means no documents yet.
    if (!v.isValid() || v.isNull())
        return Numero_Def;
    return qint32(v.toLongLong());
}

qint32 Ultimo_Numero(int Ano, const QString& NForm, qint32 Numero_Def)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano));
    if (Ano <= 0 || !QFileInfo::exists(ruta))
        return Numero_Def - 1;
    auto db = platform::Database::open(ruta);
    if (!db)
        return Numero_Def;
    return Ultimo_Numero(*db, NForm, Numero_Def);
}

} // namespace Universal
