#include "sales/Documento_Enviado.h"

#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

#include <QStringList>

namespace Universal {

namespace {

// The header table of a known document type (names only from the schema's list).
std::optional<QString> enviadoCabecera(const QString& NForm)
{
    if (!Esquema::Tipos_Documento().contains(NForm))
        return std::nullopt;
    return QStringLiteral("Gral") + NForm;
}

std::unique_ptr<platform::Database> enviadoAbreAno(int Ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano));
    if (!platform::fileExists(ruta))
        return nullptr;
    return platform::Database::open(ruta);
}

QString enviadoCliente(platform::Database& ano, const QString& NForm, qint32 ID, const QString* Serie)
{
    const auto tabla = enviadoCabecera(NForm);
    if (!tabla)
        return QString();
    const QVariant v = Serie ? ano.scalar(QStringLiteral("SELECT Cliente FROM %1 WHERE Numero = ? AND Serie = ?").arg(*tabla),
                                          {ID, *Serie})
                             : ano.scalar(QStringLiteral("SELECT Cliente FROM %1 WHERE Numero = ?").arg(*tabla), {ID});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

bool EsCompra(const QString& Nombre)
{
    static const QStringList ventas = {QStringLiteral("Alb"),    QStringLiteral("Pres"),        QStringLiteral("Reps"),
                                       QStringLiteral("Fact"),   QStringLiteral("Ticket"),      QStringLiteral("TraspasoEnt"),
                                       QStringLiteral("TraspasoSal")};
    return !ventas.contains(Nombre);
}

bool Enviado(platform::Database& ano, qint32 Numero, const QString& Serie, const QString& NFormEnt)
{
    const auto tabla = enviadoCabecera(NFormEnt);
    if (!tabla)
        return false;
    const QVariant v = ano.scalar(QStringLiteral("SELECT Envio FROM %1 WHERE Numero = ? AND Serie = ?").arg(*tabla),
                                  {Numero, Serie});
    return v.isValid() && !v.isNull() && v.toString().size() >= 2;
}

bool Enviado(qint32 Numero, const QString& Serie, int Ano, const QString& NFormEnt)
{
    auto db = enviadoCabecera(NFormEnt) ? enviadoAbreAno(Ano) : nullptr;
    return db && Enviado(*db, Numero, Serie, NFormEnt);
}

QDate Devuelve_Fecha(platform::Database& ano, const QString& NForm, qint32 ID, const QString& SerieEnt)
{
    if (const auto tabla = enviadoCabecera(NForm)) {
        const QVariant v = ano.scalar(QStringLiteral("SELECT Fecha FROM %1 WHERE Numero = ? AND Serie = ?").arg(*tabla),
                                      {ID, SerieEnt});
        const QDateTime f = platform::dateFromDb(v);
        if (f.isValid())
            return f.date();
    }
    return platform::Clock::today();
}

QDate Devuelve_Fecha(const QString& NForm, qint32 ID, const QString& SerieEnt, int Ano)
{
    auto db = enviadoCabecera(NForm) ? enviadoAbreAno(Ano) : nullptr;
    return db ? Devuelve_Fecha(*db, NForm, ID, SerieEnt) : platform::Clock::today();
}

QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID)
{
    return enviadoCliente(ano, NForm, ID, nullptr);
}

QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID, const QString& Serie)
{
    return enviadoCliente(ano, NForm, ID, &Serie);
}

QString Devuelve_Cliente(const QString& NForm, qint32 ID, int Ano)
{
    auto db = enviadoCabecera(NForm) ? enviadoAbreAno(Ano) : nullptr;
    return db ? Devuelve_Cliente(*db, NForm, ID) : QString();
}

} // namespace Universal
