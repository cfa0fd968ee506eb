#include "masters/Provs.h"

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "platform/database.h"

namespace Provs {

QString Formatea_Codigo(qint64 Numero, const QString& Mascara)
{
    return QString::number(Numero).rightJustified(Mascara.size(), u'0');
}

void AutoNumera()
{
    if (auto db = Basico::abreVentas())
        AutoNumera(*db);
}

bool AutoNumera(platform::Database& db)
{
    platform::Transaction t(db);
    auto rs = t.ok() ? db.openRecordset(QStringLiteral("SELECT Codigo FROM Proveedores")) : nullptr;
    if (!rs)
        return false;
    const QString mascara = ConfGral::Tipo_Codigo_Proveedor();
    bool escritas = true;
    qint64 numero = 1;
    for (rs->moveFirst(); !rs->eof() && escritas; rs->moveNext()) {
        ++numero;
        rs->edit();
        rs->setValue(QStringLiteral("Codigo"), Formatea_Codigo(numero, mascara));
        escritas = rs->update() && escritas;
    }
    return escritas && t.commit();
}

} // namespace Provs
