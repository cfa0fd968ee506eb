#include "shell/CajaDia.h"

#include "foundation/bases.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Principal {

void Abre_Caja_Dia()
{
    const QString cierreIni = Basico::Ruta_Fichero(QStringLiteral("Cierre.ini"));
    if (!platform::fileExists(cierreIni))
        platform::writeLines(cierreIni, {QStringLiteral("0")});

    const QDate hoy = platform::Clock::today();
    const QString fecha = hoy.toString(QStringLiteral("yyyyMMdd"));
    const QString base = Basico::Nombre_Base_Ano(hoy.year());
    auto db = platform::Database::open(Basico::Ruta_Fichero(base));
    if (!db)
        return;
    // Test and insert in one write transaction: two tills opening the day together add one row.
    platform::Transaction t(*db);
    if (!t.ok())
        return;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Cierre"));
    if (!rs || rs->findFirst(QStringLiteral("Fecha = ?"), {fecha}))
        return;

    // The column holds single precision: the amount is stored as its SQL text reads, so the
    // change record's key finds the row.
    const double importe = platform::textValue(
        Basico::Numero_SQL(platform::textValue(platform::readFirstLine(cierreIni).value_or(QString()).trimmed())));
    rs->addNew();
    rs->setValue(QStringLiteral("Fecha"), fecha);
    rs->setValue(QStringLiteral("Cant_Ini"), importe);
    rs->setValue(QStringLiteral("Cant_Fin"), -1);
    if (!rs->update())
        return;
    rs.reset();
    if (!t.commit())
        return;
    db.reset();

    const auto clave = mdOnline::Clave_Online(QStringLiteral("Fecha"), fecha, QStringLiteral(" = "))
                           .y(QStringLiteral("Cant_ini"), importe)
                           .y(QStringLiteral("Cant_Fin"), -1);
    mdOnline::Registra_Borrado_Online(base, QStringLiteral("Cierre"), clave);
    mdOnline::Registra_Cambio_Online(base, QStringLiteral("Cierre"), clave);
}

} // namespace Principal
