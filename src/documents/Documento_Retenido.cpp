/*
 * Finds out whether a stored source was passed into a document that still exists and holds its
 * lines, and words the refusal to change or delete that source. The search reads the link in the
 * source's header, settles its type, and then tries the possible years and series in order. The
 * first document found decides the answer. Nothing is written here.
 */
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
    // The lookup is case-sensitive, which works because the search returns the code from the type
    // table and not the link's own spelling. An unlisted type becomes the masculine "documento",
    // so the sentence still agrees.
    return nombres.value(tipo, {QStringLiteral("documento"), false});
}

} // namespace

std::optional<Destino_Retenedor> Destino_Que_Retiene(platform::Database& db, const QString& esquema, const QString& NForm,
                                                     qint32 n, const QString& s, int ano)
{
    const auto gral = Tabla_Documento(QStringLiteral("Gral"), NForm);
    if (!gral || !db.tableHasColumn(*gral, QStringLiteral("Envio"), esquema).value_or(false))
        return std::nullopt;
    // COALESCE makes a Null series and an empty one the same, so a source without series is found
    // either way it was stored.
    const QVariant envio =
        db.scalar(QStringLiteral("SELECT Envio FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1").arg(esquema, *gral),
                  {n, s});
    const Enlace enlace = Lee_Enlace(envio.isValid() && !envio.isNull() ? envio.toString() : QString());
    // The link's number is checked against the 32-bit limit here because it is narrowed further
    // down.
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
    // For a link without series from a source of series "B", the unnamed series is tried first and
    // then "B".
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
            // The result is nested: no outer value means no document was found under this key, so
            // the search goes on. An outer value without an inner one is a document with no sign
            // to judge by, which does not hold its sources.
            const auto signo = Signo_Guardado(db, destino, tipo->codigo, numero, serie);
            if (!signo)
                continue;
            if (*signo && Retiene_Por_Origenes(tipo->codigo, **signo))
                return Destino_Retenedor {tipo->codigo, numero, serie, y};
            // A document that was found but holds nothing ends the search, since the same number
            // in a later year would be another document.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString Texto_Retenido(const Destino_Retenedor& d, bool borrar)
{
    // Gender and action shape the sentence: invoice 15 of series B of 2024 gives "pasado a la
    // factura nº 15 (serie B) de 2024" and later "esa factura", where a ticket gives "al" and
    // "ese".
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
