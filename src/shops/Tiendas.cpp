#include "shops/Tiendas.h"

#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "platform/clock.h"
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

void Actualiza_MultiTienda()
{
    using Basico::Actualizacion;
    {
        Actualizacion ventas(QStringLiteral("Ventas.mdb"));
        const Esquema::Tablas& v = Esquema::Ventas_Actual();
        ventas.crea(v, QStringLiteral("Tiendas"));
        ventas.crea(v, QStringLiteral("Tiendas_Stock"));
        ventas.R();
        ventas.escritura([&] {
            if (ventas.anade(v, QStringLiteral("Tiendas"), QStringLiteral("TiendaAct")))
                ventas.ejecuta(QStringLiteral("UPDATE Tiendas SET TiendaAct=0"));
        });
    }
    static const char* const tablas[] = {"GralTraspasoSal", "GralTraspasoEnt", "DetTraspasoSal",
                                         "DetTraspasoEnt", "ObraTraspasoSal", "ObraTraspasoEnt"};
    const int ano = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(ano - 20, ano + 20)) {
        Actualizacion base(Basico::Nombre_Base_Ano(a));
        for (const char* tabla : tablas)
            base.crea(Esquema::Ano_Actual(), QString::fromLatin1(tabla));
        Basico::Cede();
    }
}

} // namespace Tiendas
