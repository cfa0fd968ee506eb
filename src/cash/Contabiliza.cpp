/*
 * Supplies the texts for booking a document's collection: the list of banks to choose from, read
 * from the sales database, and the proposed concept, built from type code and number alone.
 */
#include "cash/Contabiliza.h"

#include "foundation/base_ventas.h"
#include "platform/database.h"

namespace Contabiliza {

QStringList Carga_Bancos(int* Caja)
{
    auto db = Basico::abreVentas();
    if (!db) {
        if (Caja)
            *Caja = 0;
        return {kNoContabilizar};
    }
    return Carga_Bancos(*db, Caja);
}

QStringList Carga_Bancos(platform::Database& ventas, int* Caja)
{
    QStringList bancos {kNoContabilizar};
    // 0 is the place of the no-booking entry, so a missing match selects that one.
    int caja = 0;
    if (auto rs = ventas.openRecordset(QStringLiteral("SELECT Nombre FROM Bancos ORDER BY Nombre")))
        for (; !rs->eof(); rs->moveNext()) {
            if (rs->isNull(QStringLiteral("Nombre")))
                continue;
            bancos << rs->text(QStringLiteral("Nombre"));
            // With banks "A" and "Caja" the list has three entries by now, which gives position 2.
            if (bancos.last().toUpper() == QLatin1String("CAJA"))
                caja = int(bancos.size()) - 1;
        }
    if (Caja)
        *Caja = caja;
    return bancos;
}

QString Concepto_Cobro(const QString& NFormC, qint32 Numero)
{
    if (NFormC == QLatin1String("Fact"))
        return QStringLiteral("Cobro de factura nº ") + QString::number(Numero);
    if (NFormC == QLatin1String("Alb"))
        return QStringLiteral("Cobro de albarán nº ") + QString::number(Numero);
    return QString();
}

} // namespace Contabiliza
