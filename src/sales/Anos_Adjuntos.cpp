/*
 * Matches yearly files against SQLite's own list of attached databases, so a year the connection
 * already reaches is not attached twice.
 */
#include "sales/Anos_Adjuntos.h"

#include <QFileInfo>

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Universal {

QString Esquema_Del_Ano(platform::Database& db, int ano)
{
    // The canonical path is empty for a file that does not exist; otherwise links and relative
    // parts are resolved, so both sides compare alike.
    const QString buscado = QFileInfo(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano))).canonicalFilePath();
    if (buscado.isEmpty())
        return QString();
    auto rs = db.openRecordset(QStringLiteral("SELECT name, file FROM pragma_database_list"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        // In-memory and temporary databases are listed with an empty file.
        const QString fichero = rs->text(QStringLiteral("file"));
        if (!fichero.isEmpty() && QFileInfo(fichero).canonicalFilePath() == buscado)
            return rs->text(QStringLiteral("name"));
    }
    return QString();
}

bool Adjunta_Anos(platform::Database& db, const std::vector<int>& anos, const QString& prefijo)
{
    for (const int y : anos) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(y));
        if (!platform::fileExists(ruta) || !Esquema_Del_Ano(db, y).isEmpty())
            continue;
        // On failure the years attached earlier in the loop stay attached; a repeated call skips
        // them.
        if (!db.attach(ruta, prefijo + QString::number(y)))
            return false;
    }
    return true;
}

} // namespace Universal
