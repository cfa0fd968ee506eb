#include "sales/Saldos_Cierre.h"

#include <QFileInfo>

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Cierres {

namespace {

// The alias under which the connection already reaches that file, or "".
QString saldosAliasDe(platform::Database& db, const QString& ruta)
{
    const QString buscada = QFileInfo(ruta).canonicalFilePath();
    auto rs = db.openRecordset(QStringLiteral("SELECT name, file FROM pragma_database_list"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        const QString fichero = rs->text(QStringLiteral("file"));
        if (!fichero.isEmpty() && QFileInfo(fichero).canonicalFilePath() == buscada)
            return rs->text(QStringLiteral("name"));
    }
    return QString();
}

bool saldosHayTabla(platform::Database& db, const QString& alias)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list "
                                                "WHERE schema = ? AND name = 'Saldo' COLLATE NOCASE"),
                                 {alias});
    return v.isValid() && v.toInt() > 0;
}

} // namespace

bool Depura_Cierres(platform::Database& db, const QDate& fecha)
{
    const QDate hoy = platform::Clock::today();
    if (!fecha.isValid() || fecha == hoy)
        return true;
    const QString desde = fecha.toString(QStringLiteral("yyyyMMdd"));
    for (int ano = fecha.year(); ano <= hoy.year(); ++ano) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!platform::fileExists(ruta))
            continue;
        QString alias = saldosAliasDe(db, ruta);
        if (alias.isEmpty()) {
            alias = QStringLiteral("saldos%1").arg(ano);
            if (!db.attach(ruta, alias))
                return false;
        }
        if (saldosHayTabla(db, alias)
            && !db.execute(QStringLiteral("DELETE FROM %1.Saldo WHERE Fecha >= ?").arg(alias), {desde}))
            return false;
    }
    return true;
}

} // namespace Cierres
