#include "shops/Tiendas.h"

#include <cmath>

#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/numero_tecleado.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/query.h"

namespace Tiendas {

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

int Numero_Tiendas(platform::Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(Codigo) AS numT FROM Tiendas"));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

int Numero_Tiendas()
{
    auto db = Basico::abreVentas();
    return db ? Numero_Tiendas(*db) : 0;
}

QString Texto_Codigo(qint32 codigo)
{
    const QString cifras = QString::number(qAbs(qint64(codigo))).rightJustified(2, u'0');
    return codigo < 0 ? u'-' + cifras : cifras;
}

std::optional<qint32> Valor_Codigo(const QString& codigo)
{
    const auto v = Basico::Lee_Numero_Tecleado(codigo);
    // A fraction would be stored rounded and meet another shop's code.
    if (!v || *v != std::floor(*v) || qAbs(*v) > 2147483647.0)
        return std::nullopt;
    return qint32(*v);
}

std::optional<Lista> Lee_Tiendas(platform::Database& db)
{
    auto q = db.prepare(QStringLiteral("SELECT Codigo, Nombre, TiendaAct FROM Tiendas ORDER BY Codigo"));
    if (!q)
        return std::nullopt;
    Lista l;
    while (q->next()) {
        const qint32 codigo = qint32(q->value(0).toLongLong());
        if (codigo > l.Codigo_Mayor)
            l.Codigo_Mayor = codigo;
        const QString nombre = q->value(1).toString();
        l.Tiendas.push_back({Texto_Codigo(codigo), nombre});
        if (q->value(2).toInt() == 1)
            l.Actual = nombre;
    }
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return l;
}

std::optional<Lista> Lee_Tiendas()
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    return Lee_Tiendas(*db);
}

QString Comprueba_Tienda(const std::vector<Tienda>& filas, int editada, const QString& codigo, const QString& nombre)
{
    const auto valor = Valor_Codigo(codigo);
    if (!valor)
        return kMsgCodigoNoValido;
    for (int i = 0; i < int(filas.size()); ++i)
        if (i != editada && Valor_Codigo(filas[i].Codigo) == valor)
            return kMsgCodigoEnUso;
    const QString mayusculas = nombre.toUpper();
    for (int i = 0; i < int(filas.size()); ++i)
        if (i != editada && filas[i].Nombre.toUpper() == mayusculas)
            return kMsgCodigoEnUso;
    return QString();
}

bool Graba_Tiendas(platform::Database& db, const std::vector<Tienda>& filas, const QString& actual)
{
    platform::Transaction t(db);
    if (!t.ok() || !db.execute(QStringLiteral("DELETE FROM Tiendas")))
        return false;
    auto ins = db.prepare(QStringLiteral("INSERT INTO Tiendas (Codigo, Nombre, TiendaAct) VALUES (?, ?, ?)"));
    if (!ins)
        return false;
    for (const Tienda& f : filas) {
        const auto codigo = Valor_Codigo(f.Codigo);
        if (!codigo || !ins->exec({*codigo, f.Nombre, f.Nombre == actual ? 1 : 0}))
            return false;
    }
    ins.reset();
    return t.commit();
}

bool Graba_Tiendas(const std::vector<Tienda>& filas, const QString& actual)
{
    auto db = Basico::abreVentas();
    return db && Graba_Tiendas(*db, filas, actual);
}

} // namespace Tiendas
