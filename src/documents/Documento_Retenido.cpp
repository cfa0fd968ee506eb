#include "documents/Documento_Retenido.h"

#include <QHash>
#include <limits>

#include "documents/Universal.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Documento_Enviado.h"

namespace Universal {

namespace {

// The name a message gives a document of that type, and whether it is feminine.
std::pair<QString, bool> retenidoNombre(const QString& tipo)
{
    static const QHash<QString, std::pair<QString, bool>> nombres = {
        {QStringLiteral("Fact"), {QStringLiteral("factura"), true}},
        {QStringLiteral("Alb"), {QStringLiteral("albarán"), false}},
        {QStringLiteral("Ticket"), {QStringLiteral("ticket"), false}},
        {QStringLiteral("Reps"), {QStringLiteral("parte de reparación"), false}},
        {QStringLiteral("Pres"), {QStringLiteral("presupuesto"), false}},
        {QStringLiteral("Compras"), {QStringLiteral("factura de compra"), true}},
        {QStringLiteral("ACompra"), {QStringLiteral("albarán de compra"), false}},
        {QStringLiteral("Ped"), {QStringLiteral("pedido"), false}},
    };
    return nombres.value(tipo, {QStringLiteral("documento"), false});
}

bool retenidoTieneColumna(platform::Database& db, const QString& esquema, const QString& tabla, const QString& columna)
{
    return db.tableHasColumn(tabla, columna, esquema).value_or(false);
}

// The stored sign of a header, when the row exists: nullopt for no row, unset inner for a row
// stored without one.
std::optional<std::optional<int>> retenidoSigno(platform::Database& db, const QString& esquema, const QString& tipo,
                                                qint32 n, const QString& s)
{
    const auto gral = Tabla_Documento(QStringLiteral("Gral"), tipo);
    if (!gral || !retenidoTieneColumna(db, esquema, *gral, QStringLiteral("Numero")))
        return std::nullopt;
    const bool conSigno = retenidoTieneColumna(db, esquema, *gral, QStringLiteral("Corrector"));
    auto q = db.prepare(QStringLiteral("SELECT %1 FROM %2.%3 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                            .arg(conSigno ? QStringLiteral("Corrector") : QStringLiteral("NULL"), esquema, *gral));
    if (!q || !q->bind({n, s}) || !q->next())
        return std::nullopt;
    return q->isNull(0) ? std::optional<int>() : std::optional<int>(int(q->integer(0)));
}

} // namespace

bool Retiene_Por_Origenes(const QString& NForm, int signo)
{
    return signo == 0 && Corrector_Tipo(NForm) != 0 && !EsTraspaso(NForm) && NForm != QLatin1String("Reps");
}

int Signo_Que_Lleva(const QString& NForm, std::optional<int> signo)
{
    const int s = signo.value_or(Corrector_Tipo(NForm));
    return Retiene_Por_Origenes(NForm, s) ? Corrector_Tipo(NForm) : s;
}

std::optional<Lineas_Origen> Lee_Lineas_Origen(platform::Database& db, const QString& esquema, const QString& NForm,
                                              qint32 n, const QString& s)
{
    const auto signo = retenidoSigno(db, esquema, NForm, n, s);
    auto lineas = Lee_Lineas_Stock(db, esquema, NForm, n, s);
    if (!lineas)
        return std::nullopt;
    return Lineas_Origen {signo ? Signo_Que_Lleva(NForm, *signo) : 0, std::move(*lineas)};
}

bool Nombra_En_Ano(platform::Database& db, const QString& Envio, const QString& NForm, qint32 n, const QString& s,
                   const QString& Serie_Origen, int Ano, int Ano_Origen, const QVariant& Fecha_Origen)
{
    const Enlace e = Lee_Enlace(Envio);
    if (!e.Nombra(NForm, n, s, Serie_Origen, Ano))
        return false;
    if (e.Ano)
        return true;
    const auto gral = Tabla_Documento(QStringLiteral("Gral"), NForm);
    const auto fecha = [&](int a) -> std::optional<QDate> {
        const QString esquema = Esquema_Del_Ano(db, a);
        if (esquema.isEmpty() || !gral)
            return std::nullopt;
        auto q = db.prepare(QStringLiteral("SELECT Fecha FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1").arg(esquema, *gral));
        if (!q || !q->bind({n, s}) || !q->next())
            return std::nullopt;
        return platform::dateFromDb(q->value(0)).date();
    };
    return e.Ano_Destino(Ano_Origen, platform::dateFromDb(Fecha_Origen).date(), fecha) == Ano;
}

std::optional<std::vector<Linea_Stock>> Lee_Lineas_Stock(platform::Database& db, const QString& esquema,
                                                         const QString& NForm, qint32 n, const QString& s)
{
    const auto det = Tabla_Documento(QStringLiteral("Det"), NForm);
    if (!det)
        return std::nullopt;
    const bool conLote = retenidoTieneColumna(db, esquema, *det, QStringLiteral("NSerie"));
    auto q = db.prepare(QStringLiteral("SELECT CBarras, Cantidad, %1 FROM %2.%3 WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                       "ORDER BY rowid")
                            .arg(conLote ? QStringLiteral("NSerie") : QStringLiteral("''"), esquema, *det));
    if (!q || !q->bind({n, s}))
        return std::nullopt;
    std::vector<Linea_Stock> lineas;
    while (q->next()) {
        if (q->isNull(0) || q->text(0).isEmpty() || q->isNull(1))
            continue;
        lineas.push_back({q->text(0), q->text(2), platform::textValue(q->text(1).trimmed())});
    }
    if (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty())
        return std::nullopt;
    return lineas;
}

namespace {

std::optional<std::vector<Lineas_Origen>> retenidoOrigenes(platform::Database& db,
                                                          const std::vector<std::pair<QString, int>>& esquemas,
                                                          const QString& NForm, qint32 n, const QString& s, int Ano, int hondo);

// A quote or a repair order moves no stock of its own.
bool retenidoSinStock(const QString& tipo)
{
    return tipo == QLatin1String("Pres") || tipo == QLatin1String("Reps");
}

std::optional<std::vector<Lineas_Origen>> retenidoLleva(platform::Database& db, const std::vector<std::pair<QString, int>>& esquemas,
                                                       const QString& esquema, const QString& tipo, qint32 n, const QString& s,
                                                       int ano, int hondo)
{
    auto propias = Lee_Lineas_Origen(db, esquema, tipo, n, s);
    if (!propias)
        return std::nullopt;
    if (propias->signo != 0 || !retenidoSinStock(tipo) || hondo > 16)
        return std::vector<Lineas_Origen> {std::move(*propias)};
    return retenidoOrigenes(db, esquemas, tipo, n, s, ano, hondo + 1);
}

} // namespace

std::optional<std::vector<Lineas_Origen>> Lineas_Que_Lleva(platform::Database& db,
                                                          const std::vector<std::pair<QString, int>>& esquemas,
                                                          const QString& esquema, const QString& NForm, qint32 n,
                                                          const QString& s, int Ano)
{
    return retenidoLleva(db, esquemas, esquema, NForm, n, s, Ano, 0);
}

std::optional<std::vector<Lineas_Origen>>
Lineas_De_Origenes(platform::Database& db, const std::vector<std::pair<QString, int>>& esquemas, const QString& NForm,
                   qint32 n, const QString& s, int Ano)
{
    return retenidoOrigenes(db, esquemas, NForm, n, s, Ano, 0);
}

namespace {

std::optional<std::vector<Lineas_Origen>> retenidoOrigenes(platform::Database& db,
                                                          const std::vector<std::pair<QString, int>>& esquemas,
                                                          const QString& NForm, qint32 n, const QString& s, int Ano, int hondo)
{
    std::vector<Lineas_Origen> origenes;
    const auto [filtro, valores] = Sql_Puede_Nombrar(QStringLiteral("Envio"), NForm, n);
    for (const auto& [esquema, ano] : esquemas) {
        for (const QString& tipo : Tipos_Origen(NForm)) {
            const auto gral = Tabla_Documento(QStringLiteral("Gral"), tipo);
            if (!gral || !retenidoTieneColumna(db, esquema, *gral, QStringLiteral("Envio")))
                continue;
            std::vector<std::pair<qint32, QString>> claves;
            struct Fuente {
                qint32 numero;
                QString serie, envio;
                QVariant fecha;
            };
            std::vector<Fuente> leidas;
            auto q = db.prepare(QStringLiteral("SELECT Numero, Serie, Envio, Fecha FROM %1.%2 WHERE %3").arg(esquema, *gral, filtro));
            if (!q || !q->bind(valores))
                return std::nullopt;
            while (q->next())
                leidas.push_back({qint32(q->integer(0)), q->isNull(1) ? QString() : q->text(1), q->text(2), q->value(3)});
            if (q->lastErrorKind() != platform::DbError::None)
                return std::nullopt;
            q.reset();
            for (const Fuente& f : leidas)
                if (Nombra_En_Ano(db, f.envio, NForm, n, s, f.serie, Ano, ano, f.fecha))
                    claves.emplace_back(f.numero, f.serie);
            for (const auto& [numero, serie] : claves) {
                auto lineas = retenidoLleva(db, esquemas, esquema, tipo, numero, serie, ano, hondo);
                if (!lineas)
                    return std::nullopt;
                for (Lineas_Origen& l : *lineas)
                    origenes.push_back(std::move(l));
            }
        }
    }
    return origenes;
}

} // namespace

std::optional<Destino_Retenedor> Destino_Que_Retiene(platform::Database& db, const QString& esquema, const QString& NForm,
                                                     qint32 n, const QString& s, int ano)
{
    const auto gral = Tabla_Documento(QStringLiteral("Gral"), NForm);
    if (!gral || !retenidoTieneColumna(db, esquema, *gral, QStringLiteral("Envio")))
        return std::nullopt;
    const QVariant envio =
        db.scalar(QStringLiteral("SELECT Envio FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1").arg(esquema, *gral),
                  {n, s});
    const Enlace enlace = Lee_Enlace(envio.isValid() && !envio.isNull() ? envio.toString() : QString());
    if (!enlace.Pasado() || *enlace.Numero > std::numeric_limits<qint32>::max())
        return std::nullopt;
    const Tipo_Documento* tipo = nullptr;
    for (const Tipo_Documento& t : Tipos())
        if (t.codigo.compare(enlace.Tipo, Qt::CaseInsensitive) == 0)
            tipo = &t;
    if (!tipo)
        return std::nullopt;
    const qint32 numero = qint32(*enlace.Numero);
    // A link without a series names the unnamed series or the source's own.
    QStringList series {enlace.Serie};
    if (enlace.Serie.isEmpty() && !s.isEmpty())
        series << s;
    // A link with its year names that year's document only.
    QList<int> anos;
    if (enlace.Ano)
        anos << *enlace.Ano;
    else
        for (int y = ano; y <= ano + 3; ++y)
            anos << y;
    for (const int y : anos) {
        const QString destino = Esquema_Del_Ano(db, y);
        if (destino.isEmpty())
            continue;
        for (const QString& serie : series) {
            const auto signo = retenidoSigno(db, destino, tipo->codigo, numero, serie);
            if (!signo)
                continue;
            if (*signo && Retiene_Por_Origenes(tipo->codigo, **signo))
                return Destino_Retenedor {tipo->codigo, numero, serie, y};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString Texto_Retenido(const Destino_Retenedor& d, bool borrar)
{
    const auto [nombre, femenino] = retenidoNombre(d.Tipo);
    const QString documento = QStringLiteral("%1 nº %2%3 de %4")
                                  .arg(nombre)
                                  .arg(d.Numero)
                                  .arg(d.Serie.isEmpty() ? QString() : QStringLiteral(" (serie %1)").arg(d.Serie))
                                  .arg(d.Ano);
    return QStringLiteral("Este documento está pasado %1 %2, que tiene sus líneas: no se puede %3 mientras %4 exista. %5")
        .arg(femenino ? QStringLiteral("a la") : QStringLiteral("al"), documento,
             borrar ? QStringLiteral("eliminar") : QStringLiteral("modificar"),
             femenino ? QStringLiteral("esa ") + nombre : QStringLiteral("ese ") + nombre,
             borrar ? QStringLiteral("No se ha borrado nada.") : QStringLiteral("No se ha guardado el documento."));
}

} // namespace Universal
