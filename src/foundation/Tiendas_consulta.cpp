#include "foundation/Tiendas_consulta.h"

#include "foundation/base_ventas.h"
#include "platform/database.h"

namespace Tiendas {

namespace {

// The first column of the first row of a query on "Ventas.mdb"; null when there is none.
QVariant primerValor(const QString& sql, const QVariantList& params)
{
    auto db = Basico::abreVentas();
    if (!db)
        return {};
    return db->scalar(sql, params);
}

} // namespace

QString Devuelve_Codigo_Tienda(const QString& tienda)
{
    const QVariant v = primerValor(QStringLiteral("SELECT Codigo FROM Tiendas WHERE Nombre = ?"), {tienda});
    if (!v.isValid() || v.isNull())
        return QString();
    const qlonglong codigo = v.toLongLong();
    const QString cifras = QString::number(qAbs(codigo)).rightJustified(4, u'0');
    return codigo < 0 ? u'-' + cifras : cifras;
}

QString Devuelve_Tienda_Actual()
{
    const QVariant v = primerValor(QStringLiteral("SELECT Nombre FROM Tiendas WHERE TiendaAct = 1"), {});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace Tiendas
