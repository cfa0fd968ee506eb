// The start's take of what a program that knows nothing of the record (a till on an older
// version) did to the sale documents (Cobros_Registro::Toma_Cambiados).
#include "sales/Cobros_Registro.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <array>
#include <map>

#include "foundation/actualizacion.h"
#include "foundation/avisos_pendientes.h"
#include "foundation/ConfGral_ajustes.h"
#include "sales/Cobros_Aviso.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/notas_ventas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/query.h"
#include "sales/Cobros_Lineas.h"
#include "sales/Cobros_Registro_Interno.h"
#include "sales/Documento_Enviado.h"
#include "sales/Movimientos.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Stock_Origenes.h"

namespace Cobros_Registro {

namespace {

// What a yearly file notes of its sale documents written by any program (a till not upgraded
// yet knows nothing of the record): the key of each one inserted, changed or deleted since the
// start last took them, kept by triggers stored in the file itself.
const QString kCobrosTocados = QString::fromLatin1(Notas_Ventas::kTabla);

// Whether the yearly file under `alias` notes them: its table, and the three triggers on each
// of its sale header tables (a table made again loses its own). nullopt when it cannot be read.
std::optional<bool> cobrosVigilado(platform::Database& db, const QString& alias)
{
    qint64 esperados = 0;
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")})
        if (cobrosTieneCabeceras(db, alias, tipo))
            esperados += 3;
    auto q = db.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?), (SELECT "
                                       "COUNT(*) FROM %1.sqlite_master WHERE type = 'trigger' AND name LIKE ? ESCAPE '\\')")
                            .arg(alias));
    if (!q || !q->bind({kCobrosTocados, QStringLiteral("Cobros\\_Tocado\\_%")}) || !q->next())
        return std::nullopt;
    return q->integer(0) == 1 && q->integer(1) == esperados;
}


// The stored header `q` reads (its columns as the two readers below select them).
CobrosGuardado cobrosLeeGuardado(const platform::Query& q, const Clave& doc, qint64 pagableUno)
{
    CobrosGuardado g;
    g.doc = doc;
    g.fecha = platform::dateFromDb(q.value(10)).date();
    g.cliente = q.text(11);
    g.hora = q.text(14);
    g.pago = q.text(3);
    g.envio = q.text(13);
    for (int k = 0; k < 3; ++k)
        g.huecos.emplace_back(q.text(4 + 2 * k), q.number(5 + 2 * k));
    g.pagable = q.number(12);
    g.pagableUno = pagableUno;
    return g;
}

// Whether stored document `g` was handed over beyond its payable, as its slots say.
bool cobrosEntregadoDeMas(const CobrosGuardado& g)
{
    const auto pagable = Ventas_Dia::Centimos(g.pagable);
    qint64 entregado = 0;
    for (const auto& [forma, importe] : g.huecos)
        if (const auto c = Ventas_Dia::Centimos(importe); c && !forma.trimmed().isEmpty())
            entregado += *c;
    return pagable && entregado != 0 && ((*pagable >= 0 && entregado > *pagable) || (*pagable < 0 && entregado < *pagable));
}

} // namespace

// The yearly file under `alias` made to note them (what is there already stays).
bool cobrosVigila(platform::Database& db, const QString& alias)
{
    return Notas_Ventas::Crea(db, alias);
}

// The stored document `doc` (of any yearly file), if it is there.
std::optional<CobrosGuardado> cobrosGuardado(platform::Database& db, const Clave& doc)
{
    const auto alias = Cierres::Alias_Ano(db, doc.Ano);
    if (!alias || alias->isEmpty() || !cobrosTieneCabeceras(db, *alias, doc.Tipo))
        return std::nullopt;
    const auto uno = db.prepare(QStringLiteral("SELECT rowid FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                    .arg(*alias, doc.Tipo));
    if (!uno || !uno->bind({doc.Numero, doc.Serie}) || !uno->next())
        return std::nullopt;
    const qint64 fila = uno->integer(0);
    auto q = db.prepare(QStringLiteral("SELECT g.Numero, COALESCE(g.Serie, ''), g.TotalMon1, g.Pago, g.FPago1, g.IPago1, g.FPago2, "
                                       "g.IPago2, g.FPago3, g.IPago3, g.Fecha, g.Cliente, g.TotalMon%3, g.Envio, g.Hora FROM %1.Gral%2 g "
                                       "WHERE g.rowid = ?")
                            .arg(*alias, doc.Tipo, Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1")));
    if (!q || !q->bind({fila}) || !q->next())
        return std::nullopt;
    CobrosGuardado g = cobrosLeeGuardado(*q, doc, Ventas_Dia::Centimos(q->number(2)).value_or(0));
    if (db.tableHasColumn(QStringLiteral("Gral") + doc.Tipo, QStringLiteral("CodCli"), *alias).value_or(false))
        g.codCli = db.scalar(QStringLiteral("SELECT COALESCE(CodCli, '') FROM %1.Gral%2 WHERE rowid = ?").arg(*alias, doc.Tipo), {fila})
                       .toString()
                       .trimmed();
    return g;
}

bool cobrosLlevaOrigen(platform::Database& db, const Clave& origen, const Clave& destino)
{
    const auto de = Cierres::Alias_Ano(db, origen.Ano), en = Cierres::Alias_Ano(db, destino.Ano);
    return !de || !en || de->isEmpty() || en->isEmpty() || Universal::Lleva_Lineas_Origen(db, *de, origen.Tipo, qint32(origen.Numero), origen.Serie, db, *en, destino.Tipo,
                                                        qint32(destino.Numero), destino.Serie);
}

std::optional<qint64> cobrosDebidoDe(platform::Database& db, const std::vector<Clave>& docs)
{
    const bool segunda = Basico::Moneda_Activa == QLatin1String("2");
    qint64 debido = 0;
    for (const Clave& c : docs) {
        const auto suma = cobrosSumaGrupo(db, c);
        const auto sinRegistro = cobrosDebidoSinRegistro(db, c, true);
        if (!suma || !sinRegistro)
            return std::nullopt;
        debido += *sinRegistro;
        for (const auto& [lugar, p] : suma->partes)
            if (!p.Cobrado) {
                const CobrosDos x = suma->de(lugar);
                debido += segunda ? x.dos : x.uno;
            }
    }
    return debido;
}

std::optional<qint64> cobrosDebidoSinRegistro(platform::Database& db, const Clave& d, bool propio)
{
    std::vector<int> destinos;
    const auto grupo = cobrosGrupo(db, d, &destinos);
    if (!grupo)
        return std::nullopt;
    qint64 debido = 0;
    for (std::size_t i = propio ? 0 : 1; i < grupo->size(); ++i) {
        const Clave& c = (*grupo)[i];
        // (made of none: no document of the group was passed into it)
        if (std::find(destinos.begin(), destinos.end(), int(i)) != destinos.end())
            continue;
        const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM Cobros WHERE %1 AND (Centimos <> 0 OR Centimos2 <> 0) LIMIT 1")
                                           .arg(kCobrosClave),
                                       cobrosClave(c));
        if (db.lastErrorKind() != platform::DbError::None)
            return std::nullopt;
        if (hay.isValid())
            continue;
        const auto g = cobrosGuardado(db, c);
        if (!g)
            continue;
        bool tomadosHuecos = false;
        for (const auto& [forma, importe] : g->huecos)
            tomadosHuecos = tomadosHuecos
                            || (importe != 0 && !forma.trimmed().isEmpty()
                                && forma.trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) != 0);
        if (!Ventas_Dia::Cobrado(c.Tipo, g->pago, tomadosHuecos))
            debido += Ventas_Dia::Centimos(g->pagable).value_or(0);
    }
    return debido;
}

bool cobrosNotaDeTickets(const CobrosGuardado& g, const std::vector<Clave>& origenes, qint64 debido)
{
    // (a delivery note or an invoice made of tickets and delivery notes, as its "Pasar a" and its
    // grouping stored it: collected or not, only what they left owed in a slot; the version before
    // the record left every slot empty, whatever they left owed)
    const QString pago = g.pago.trimmed();
    if ((g.doc.Tipo != QLatin1String("Alb") && g.doc.Tipo != QLatin1String("Fact")) || origenes.empty() || pago.size() < 2
        || (pago.at(0) != u'0' && pago.at(0) != u'1')
        || std::any_of(origenes.begin(), origenes.end(), [](const Clave& o) {
               const QString t = cobrosTipo(o.Tipo);
               return t != QLatin1String("Ticket") && t != QLatin1String("Alb");
           }))
        return false;
    qint64 pendiente = 0;
    bool vacios = true;
    for (const auto& [forma, importe] : g.huecos) {
        const auto c = Ventas_Dia::Centimos(importe);
        if (!c)
            return false;
        if (*c == 0 || forma.trimmed().isEmpty())
            continue;
        if (forma.trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) != 0)
            return false;
        pendiente += *c;
        vacios = false;
    }
    return vacios || pendiente == debido;
}

bool cobrosCopiaHuecos(platform::Database& db, const CobrosGuardado& g, const std::vector<Clave>& origenes)
{
    // (its slots by method, and theirs added up)
    const auto suma = [](const std::vector<std::pair<QString, double>>& huecos, std::map<QString, qint64>& m) {
        for (const auto& [forma, importe] : huecos) {
            const auto c = Ventas_Dia::Centimos(importe);
            if (!c)
                return false;
            if (*c != 0 && !forma.trimmed().isEmpty())
                m[forma.trimmed().toLower()] += *c;
        }
        return true;
    };
    if ((g.doc.Tipo != QLatin1String("Alb") && g.doc.Tipo != QLatin1String("Fact")) || origenes.empty())
        return false;
    std::map<QString, qint64> suyos, deEllos;
    if (!suma(g.huecos, suyos) || suyos.empty())
        return false;
    for (const Clave& o : origenes) {
        const QString t = cobrosTipo(o.Tipo);
        if (t != QLatin1String("Ticket") && t != QLatin1String("Alb"))
            return false;
        const auto go = cobrosGuardado(db, o);
        if (!go || !suma(go->huecos, deEllos))
            return false;
    }
    return suyos == deEllos;
}

namespace {

std::array<QString, 3> cobrosFormas(const CobrosGuardado& g)
{
    std::array<QString, 3> f;
    for (std::size_t k = 0; k < 3 && k < g.huecos.size(); ++k)
        f[k] = g.huecos[k].first;
    return f;
}

std::array<double, 3> cobrosImportes(const CobrosGuardado& g)
{
    std::array<double, 3> i {0, 0, 0};
    for (std::size_t k = 0; k < 3 && k < g.huecos.size(); ++k)
        i[k] = g.huecos[k].second;
    return i;
}

// The mark stored on `g` (nullopt inside: none), or nullopt when unread.
std::optional<std::optional<double>> cobrosMarcaGuardada(platform::Database& db, const QString& alias, const CobrosGuardado& g)
{
    const auto hay = db.tableHasColumn(QStringLiteral("Gral") + g.doc.Tipo, Clientes::kColumna_Fuera, alias);
    if (!hay)
        return std::nullopt;
    if (!*hay)
        return std::optional<double>();
    const QVariant v = db.scalar(QStringLiteral("SELECT %3 FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                     .arg(alias, g.doc.Tipo, Clientes::kColumna_Fuera),
                                 {g.doc.Numero, g.doc.Serie});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return v.isValid() && !v.isNull() ? std::optional<double>(v.toDouble()) : std::optional<double>();
}

bool cobrosEscribeFuera(platform::Database& db, const QString& alias, const Clave& doc, const QVariant& fuera,
                        const std::optional<double>& saldoOrigen = std::nullopt)
{
    const QString tabla = QStringLiteral("Gral") + doc.Tipo;
    if (!Clientes::Asegura_Columna_Fuera(db, alias, tabla))
        return false;
    QString sets = Clientes::kColumna_Fuera + QStringLiteral(" = ?");
    QVariantList valores {fuera};
    if (saldoOrigen) {
        const auto hay = db.tableHasColumn(tabla, QStringLiteral("SaldoOrigen"), alias);
        if (!hay || (!*hay && !db.execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN SaldoOrigen DOUBLE").arg(alias, tabla))))
            return false;
        sets += QStringLiteral(", SaldoOrigen = ?");
        valores << *saldoOrigen;
    }
    return db.execute(QStringLiteral("UPDATE %1.%2 SET %3 WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(alias, tabla, sets),
                      valores + QVariantList {doc.Numero, doc.Serie});
}

} // namespace

std::optional<double> cobrosFuera(platform::Database& db, const CobrosGuardado& g)
{
    const auto alias = Cierres::Alias_Ano(db, g.doc.Ano);
    if (!alias || alias->isEmpty())
        return std::nullopt;
    const auto marca = cobrosMarcaGuardada(db, *alias, g);
    if (!marca)
        return std::nullopt;
    return *marca ? **marca : Clientes::Fuera_Del_Saldo(g.doc.Tipo, g.pago, cobrosFormas(g), cobrosImportes(g), g.pagable);
}

bool cobrosMarcaFuera(platform::Database& db, const CobrosGuardado& g, bool siNoMarcado)
{
    const auto alias = Cierres::Alias_Ano(db, g.doc.Ano);
    if (!alias || alias->isEmpty())
        return false;
    const auto marca = cobrosMarcaGuardada(db, *alias, g);
    if (!marca)
        return false;
    const double fuera = Clientes::Fuera_Del_Saldo(g.doc.Tipo, g.pago, cobrosFormas(g), cobrosImportes(g), g.pagable);
    if ((siNoMarcado && *marca) || (!*marca && fuera == 0) || (*marca && **marca == fuera))
        return true;
    return cobrosEscribeFuera(db, *alias, g.doc, fuera);
}

bool cobrosLlenaNotaDeTickets(platform::Database& db, const CobrosGuardado& g, const std::vector<Clave>& origenes, qint64 debido)
{
    if (std::any_of(g.huecos.begin(), g.huecos.end(), [](const auto& h) { return !h.first.trimmed().isEmpty() || h.second != 0; }))
        return true;
    const auto alias = Cierres::Alias_Ano(db, g.doc.Ano);
    if (!alias || alias->isEmpty())
        return false;
    // Stored collected, the rest of its payable is what they took; stored not collected, what
    // they took goes in its slots too, so that it reads paid as they were.
    std::vector<std::pair<QString, qint64>> huecos;
    QString forma;
    if (g.pago.trimmed().startsWith(u'0')) {
        const auto tomado = Tomado(db, origenes);
        if (!tomado)
            return false;
        for (const Ventas_Dia::Parte& p : *tomado) {
            if (p.Centimos <= 0 || p.Forma.trimmed().isEmpty())
                continue;
            const auto igual = std::find_if(huecos.begin(), huecos.end(), [&p](const auto& h) { return h.first == p.Forma; });
            if (igual != huecos.end())
                igual->second += p.Centimos;
            else
                huecos.emplace_back(p.Forma, p.Centimos);
        }
        if (!huecos.empty())
            forma = huecos.size() == 1 ? huecos.front().first : QStringLiteral("Mixto");
    }
    if (debido > 0)
        huecos.emplace_back(Ventas_Dia::kCuentaPendiente, debido);
    // (more methods than slots: only what they left owed, the rest as stored)
    if (huecos.size() > 3) {
        huecos.erase(huecos.begin(), debido > 0 ? huecos.end() - 1 : huecos.end());
        forma.clear();
    }
    if (huecos.empty())
        return true;
    QVariantList valores;
    QString sets;
    for (std::size_t k = 0; k < 3; ++k) {
        sets += QStringLiteral("FPago%1 = ?, IPago%1 = ?, ").arg(k + 1);
        if (k < huecos.size())
            valores << huecos[k].first << double(huecos[k].second) / 100;
        else
            valores << QVariant() << QVariant();
    }
    if (!forma.isEmpty()) {
        sets += QStringLiteral("Pago = ?, ");
        valores << QStringLiteral("1") + forma;
    }
    sets.chop(2);
    valores << g.doc.Numero << g.doc.Serie;
    if (!db.execute(QStringLiteral("UPDATE %1.Gral%2 SET %3 WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(*alias, g.doc.Tipo, sets),
                    valores))
        return false;
    // What they left owed stays on the stored balance through them, as far as it held it: what
    // it never held of theirs it does not hold of this one either.
    double fuera = 0;
    for (const Clave& o : origenes) {
        const auto go = cobrosGuardado(db, o);
        if (!go)
            continue;
        const auto suyo = cobrosFuera(db, *go);
        if (!suyo)
            return false;
        fuera += *suyo;
    }
    // (its debt: the owed slot, when there is one)
    const double suDebido = debido > 0 ? double(debido) / 100 : 0;
    fuera = Clientes::Fuera_Tras(fuera, suDebido);
    return cobrosEscribeFuera(db, *alias, g.doc, fuera, Monedas::Redondea_Decimales(suDebido - fuera, 2));
}

namespace {

// The sale documents of type `tipo` of the yearly file under `alias` noted as written (all of
// them when `todos`), as stored.
std::optional<std::vector<CobrosGuardado>> cobrosGuardados(platform::Database& db, const QString& alias, int ano, const QString& tipo,
                                                           bool todos)
{
    const QString fuente = todos ? QStringLiteral("%1.Gral%2 g WHERE 1").arg(alias, tipo)
                                 : QStringLiteral("%1.Cobros_Tocados t CROSS JOIN %1.Gral%2 g ON g.Numero = t.Numero AND "
                                                  "COALESCE(g.Serie, '') = t.Serie WHERE t.Tipo = '%2'")
                                       .arg(alias, tipo);
    auto q = db.prepare(QStringLiteral("SELECT g.Numero, COALESCE(g.Serie, ''), g.TotalMon1, g.Pago, g.FPago1, g.IPago1, g.FPago2, "
                                       "g.IPago2, g.FPago3, g.IPago3, g.Fecha, g.Cliente, g.TotalMon%2, g.Envio, g.Hora FROM %1 AND "
                                       "g.Numero IS NOT NULL ORDER BY g.rowid")
                            .arg(fuente, Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1")));
    if (!q || !q->bind({}))
        return std::nullopt;
    std::vector<CobrosGuardado> guardados;
    while (q->next()) {
        const auto uno = Ventas_Dia::Centimos(q->number(2));
        if (!uno)
            continue;
        guardados.push_back(cobrosLeeGuardado(*q, {ano, tipo, q->integer(0), q->text(1)}, *uno));
    }
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return guardados;
}

// What a save states of a stored document taken as it is.
Venta cobrosVentaGuardada(platform::Database& db, const CobrosGuardado& g)
{
    Venta v;
    v.Doc = g.doc;
    v.Fecha = g.fecha;
    v.Hora = g.hora;
    v.Cliente = g.cliente;
    v.Centimos = Ventas_Dia::Centimos(g.pagable).value_or(0);
    v.Pagos = Pagos(db, g.doc.Tipo, g.pago, g.huecos, g.pagable);
    v.Cobro = true;
    return v;
}

// Whether the record no longer holds what stored document `g` says, read as it was (its sale,
// whether its payment was taken); nullopt when the record cannot be read. Unknown to the record
// (not counted on any day, or stored after the record by another program): false.
std::optional<bool> cobrosCambiado(platform::Database& db, const CobrosGuardado& g, const QSet<QString>& destinos)
{
    auto q = db.prepare(QStringLiteral("SELECT COUNT(*), TOTAL(Centimos <> 0), TOTAL(CASE WHEN Clase = 0 THEN Centimos ELSE 0 END), "
                                       "TOTAL(CASE WHEN Clase = 1 AND Cobrado = 0 THEN Centimos ELSE 0 END) FROM Cobros WHERE %1")
                            .arg(kCobrosClave));
    if (!q || !q->bind(cobrosClave(g.doc)) || !q->next())
        return std::nullopt;
    const bool grupo = destinos.contains(QString::number(g.doc.Numero) + u'\x1f' + g.doc.Serie);
    if (q->integer(0) == 0 && !grupo)
        return false;
    const bool nada = q->integer(1) == 0;
    const qint64 venta = q->integer(2);
    const qint64 debido = q->integer(3);
    bool tomadosHuecos = false;
    for (const auto& [forma, importe] : g.huecos)
        tomadosHuecos = tomadosHuecos
                        || (importe != 0 && !forma.trimmed().isEmpty()
                            && forma.trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) != 0);
    const bool cobrado = Ventas_Dia::Cobrado(g.doc.Tipo, g.pago, tomadosHuecos);
    const qint64 pagable = g.pagableUno;
    if (nada && !grupo) {
        // Known only (left on no day by the days read before the record): only a delivery note,
        // left out while not collected, shows a payment taken since.
        return g.doc.Tipo == QLatin1String("Alb") && cobrado && pagable != 0;
    }
    if (!grupo)
        return venta != pagable || (cobrado && debido != 0 && debido == venta) || (!cobrado && pagable != 0 && debido == 0 && venta != 0);
    // Its sale with the ones passed into it: its payable only.
    const auto suma = cobrosSumaGrupo(db, g.doc);
    if (!suma)
        return std::nullopt;
    return !nada && suma->venta != pagable;
}

// A later payment of an owed document an older till took it also booked as a movement of its day
// ("Recuperación pendiente a efectivo", in the bank the method feeds, in that day's yearly file):
// the record holds that money now, from the payments the take of `doc` wrote (rows after
// `ultima`), so each one's movement goes: the latest of its bank and amount dated between the
// document's day and today, in today's file or the year's before.
bool cobrosQuitaRecuperados(platform::Database& db, const Clave& doc, const QDate& fecha, qint64 ultima)
{
    auto q = db.prepare(QStringLiteral("SELECT Banco, %1 FROM Cobros WHERE rowid > ? AND %2 AND Clase = 1 AND Cobrado = 1 AND %1 > 0")
                            .arg(Columna_Importe(), kCobrosClave));
    if (!q || !q->bind(QVariantList {ultima} + cobrosClave(doc)))
        return false;
    std::vector<std::pair<QString, qint64>> pagos;
    while (q->next())
        pagos.emplace_back(q->text(0), q->integer(1));
    if (q->lastErrorKind() != platform::DbError::None)
        return false;
    q.reset();
    const QDate hoy = platform::Clock::today();
    for (const auto& [banco, centimos] : pagos)
        for (const int ano : {hoy.year(), hoy.year() - 1}) {
            const auto alias = Cierres::Alias_Ano(db, ano);
            if (!alias)
                return false;
            if (alias->isEmpty() || !db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND name = "
                                                              "'Movimientos'")
                                                   .arg(*alias))
                                         .toLongLong())
                continue;
            auto m = db.prepare(QStringLiteral("SELECT rowid, Fecha FROM %1.Movimientos WHERE Concepto = ? AND Banco = ? AND "
                                               "CAST(round(Cantidad * 100) AS INTEGER) = ? AND COALESCE(Entrada, 0) = 0 AND Fecha "
                                               "BETWEEN ? AND ? ORDER BY Fecha DESC, rowid DESC LIMIT 1")
                                    .arg(*alias));
            if (!m || !m->bind({QStringLiteral("Recuperación pendiente a efectivo"), banco, centimos,
                                fecha.toString(QStringLiteral("yyyyMMdd")), hoy.toString(QStringLiteral("yyyyMMdd"))}))
                return false;
            if (!m->next()) {
                if (m->lastErrorKind() != platform::DbError::None)
                    return false;
                continue;
            }
            const qint64 fila = m->integer(0);
            const QDate dia = QDate::fromString(m->text(1), QStringLiteral("yyyyMMdd"));
            m.reset();
            // (and its part of the banks' balances after its day, as deleting it by hand does)
            if (!db.execute(QStringLiteral("DELETE FROM %1.Movimientos WHERE rowid = ?").arg(*alias), {fila})
                || !Movimientos::Actualiza_Saldos(db, dia, banco, -double(centimos) / 100.0))
                return false;
            break;
        }
    return true;
}

// Whether stored document `g` was passed on into a sale, a quote or a repair order and the record
// does not link it (`paso` looks a source up in the links); nullopt when that cannot be read.
std::optional<bool> cobrosPasadoSinPaso(platform::Query& paso, const CobrosGuardado& g)
{
    const Universal::Enlace e = Universal::Lee_Enlace(g.envio);
    if (!e.Pasado() || cobrosTitularTipo(e.Tipo).isEmpty())
        return false;
    if (!paso.bind(cobrosClave(g.doc)))
        return std::nullopt;
    const bool enPasos = paso.next();
    if (paso.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return !enPasos;
}

// The rows of the record written on the connection so far (one taking that wrote nothing is
// not named).
qint64 cobrosEscritos(platform::Database& db)
{
    return db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
}

// Whether the closing's settings leave stored delivery note `g` out of its day (left owed where it
// counts notes once collected), read as the upgrade reads the days; nullopt when unread.
std::optional<bool> cobrosNotaSinContar(platform::Database& db, const CobrosGuardado& g, bool albaranesCobrados)
{
    if (!albaranesCobrados || !g.fecha.isValid())
        return false;
    Ventas_Dia::Opciones o;
    o.Tickets = o.Facturas = false;
    o.Totales = false;
    o.Vendedor = false;
    o.Albaranes_Cobrados = true;
    bool contada = false;
    o.Cada = [&g, &contada](const Ventas_Dia::Documento& d) {
        contada = contada || (d.Ano == g.doc.Ano && d.Numero == g.doc.Numero && d.Serie.compare(g.doc.Serie, Qt::CaseInsensitive) == 0);
    };
    if (!Ventas_Dia::Lee_Guardados(db, g.fecha, g.fecha.addDays(1), std::nullopt, o).No_Leidos.isEmpty())
        return std::nullopt;
    return !contada;
}

// A row of nothing of `g` on its day: the record knows it, selling nothing (as the upgrade leaves
// a stored document the days did not count).
bool cobrosPresencia(platform::Database& db, const CobrosGuardado& g)
{
    return db.execute(QStringLiteral("INSERT INTO Cobros (Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, Cobrado, "
                                     "Efectivo, Vale, Centimos, Centimos2) VALUES (?, ?, ?, ?, ?, ?, ?, '', '', 0, 0, 0, 0, 0, 0)"),
                      QVariantList {g.fecha.toString(kCobrosDia), g.hora} + cobrosClave(g.doc) + QVariantList {g.cliente});
}

} // namespace

bool cobrosMarcaFueraAno(platform::Database& db, int ano)
{
    const auto alias = Cierres::Alias_Ano(db, ano);
    if (!alias)
        return false;
    if (alias->isEmpty())
        return true;
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, *alias, tipo))
            continue;
        const QString tabla = QStringLiteral("Gral") + tipo;
        // (the column comes with the first mark: a file with none keeps its layout)
        const auto hay = db.tableHasColumn(tabla, Clientes::kColumna_Fuera, *alias);
        if (!hay)
            return false;
        auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Pago, FPago1, IPago1, FPago2, IPago2, FPago3, IPago3, "
                                           "TotalMon%3 FROM %1.%2 WHERE %4 Numero IS NOT NULL")
                                .arg(*alias, tabla, Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"),
                                     *hay ? Clientes::kColumna_Fuera + QStringLiteral(" IS NULL AND") : QString()));
        if (!q || !q->bind({}))
            return false;
        std::vector<std::pair<Clave, double>> marcas;
        while (q->next()) {
            std::array<QString, 3> formas;
            std::array<double, 3> importes {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                formas[k] = q->text(3 + 2 * k);
                importes[k] = q->number(4 + 2 * k);
            }
            const double fuera = Clientes::Fuera_Del_Saldo(tipo, q->text(2), formas, importes, q->number(9));
            if (fuera != 0)
                marcas.push_back({{ano, tipo, q->integer(0), q->text(1)}, fuera});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
        q.reset();
        for (const auto& [doc, fuera] : marcas)
            if (!cobrosEscribeFuera(db, *alias, doc, fuera))
                return false;
    }
    return true;
}


std::optional<Tomados> Toma_Cambiados(platform::Database& db, int Ano)
{
    Tomados tomados;
    if (!Hay_Registro(db))
        return tomados;
    // (the start takes them before it loads the shop's currency: read in the shop's own)
    const CobrosMonedaLeida leida(cobrosMonedasTienda());
    const auto alias = Cierres::Alias_Ano(db, Ano);
    if (!alias)
        return std::nullopt;
    if (alias->isEmpty())
        return tomados;
    const auto vigilado = cobrosVigilado(db, *alias);
    if (!vigilado)
        return std::nullopt;
    // A file that noted nothing: nothing to read.
    if (*vigilado) {
        const QVariant hay = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.%2)").arg(*alias, kCobrosTocados));
        if (!hay.isValid())
            return std::nullopt;
        if (hay.toLongLong() == 0)
            return tomados;
    }
    // A document an older till made of others whose sources its deletion of the other year's
    // document of the number freed gets them back first, in this unit of work: this year's, and
    // next year's (its sources may be this year's, taken here).
    if (!cobrosDevuelveOrigenes(db, {Ano, Ano + 1}, true))
        return std::nullopt;
    // A file that does not note them yet (made by another program, or before this version) is
    // read whole, once.
    const bool todos = !*vigilado;
    std::vector<Venta> cambiados;
    std::vector<std::pair<Clave, CobrosGuardado>> pasados;   // a source passed on by another program, and its stored self
    std::vector<CobrosGuardado> nuevos;                      // of those, the ones it also made (the record holds nothing of them)
    // Delivery notes it made and passed on to none, that the record does not know: those the
    // closing's settings leave out of their day are known as nothing, as the upgrade leaves one.
    std::vector<CobrosGuardado> notas;
    const bool albaranesCobrados = ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cierre_Albaranes));
    std::vector<Clave> borrados;
    std::vector<Clave> seguidos;   // followed line by line (Cobros_Lineas)
    struct DeMas {
        CobrosGuardado g;
        QHash<QString, qint64> mueve;
        qint64 cambio = 0;
    };
    std::vector<DeMas> deMas;   // unknown, their change read otherwise than the closing did
    QSet<QString> conLineas;
    if (db.tableExists(Cobros_Lineas::kTabla)) {
        auto l = db.prepare(QStringLiteral("SELECT DISTINCT Tipo, Numero, Serie FROM Cobros_Lineas WHERE Ano = ?"));
        if (!l || !l->bind({Ano}))
            return std::nullopt;
        while (l->next())
            conLineas.insert(l->text(0) + u'\x1f' + l->text(1) + u'\x1f' + l->text(2));
        if (l->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    auto paso = db.prepare(QStringLiteral("SELECT 1 FROM Cobros_Pasos WHERE %1 LIMIT 1").arg(kCobrosClave));
    if (!paso)
        return std::nullopt;
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, *alias, tipo))
            continue;
        // The documents the record holds sales of through others: their whole sale.
        QSet<QString> destinos;
        {
            auto d = db.prepare(QStringLiteral("SELECT DISTINCT Numero_Destino, Serie_Destino FROM Cobros_Pasos WHERE Ano_Destino = ? "
                                               "AND Tipo_Destino = ?"));
            if (!d || !d->bind({Ano, tipo}))
                return std::nullopt;
            while (d->next())
                destinos.insert(d->text(0) + u'\x1f' + d->text(1));
        }
        const auto guardados = cobrosGuardados(db, *alias, Ano, tipo, todos);
        if (!guardados)
            return std::nullopt;
        for (const CobrosGuardado& g : *guardados) {
            if (conLineas.contains(g.doc.Tipo + u'\x1f' + QString::number(g.doc.Numero) + u'\x1f' + g.doc.Serie))
                seguidos.push_back(g.doc);
            const auto cambiado = cobrosCambiado(db, g, destinos);
            if (!cambiado)
                return std::nullopt;
            // What it left out of the stored balance, as that program stored it.
            if (*cambiado || !cobrosTiene(db, g.doc)) {
                if (db.lastErrorKind() != platform::DbError::None || !cobrosMarcaFuera(db, g, false))
                    return std::nullopt;
            }
            if (*cambiado)
                cambiados.push_back(cobrosVentaGuardada(db, g));
            else if (Ventas_Dia::Cobrado_Sin_Forma(g.doc.Tipo, g.pago) && !cobrosConocido(db, g.doc)) {
                if (db.lastErrorKind() != platform::DbError::None)
                    return std::nullopt;
                const Venta v = cobrosVentaGuardada(db, g);
                if (v.Pagos.size() == 1 && v.Pagos.front().Efectivo && v.Pagos.front().Centimos != 0)
                    tomados.Sin_Forma.push_back({g.doc, g.fecha, v.Pagos.front().Centimos});
            } else if (cobrosEntregadoDeMas(g)) {
                // Read as stored, its change out of the cash: where the closing read it otherwise,
                // the openings it stored after that day are carried along once, and the record
                // holds it from now on.
                qint64 cambio = 0;
                const auto partes = Pagos(db, g.doc.Tipo, g.pago, g.huecos, g.pagable, &cambio);
                if (auto mueve = cobrosCambioPrevio(partes, cambio)) {
                    const bool conocido = cobrosConocido(db, g.doc);
                    if (db.lastErrorKind() != platform::DbError::None)
                        return std::nullopt;
                    if (!conocido)
                        deMas.push_back({g, std::move(*mueve), cambio});
                }
            }
            // Passed on by another program (which may have made it too).
            const auto sinPaso = cobrosPasadoSinPaso(*paso, g);
            if (!sinPaso)
                return std::nullopt;
            if (!*sinPaso) {
                if (tipo == QLatin1String("Alb") && !*cambiado && !Universal::Lee_Enlace(g.envio).Pasado() && !cobrosConocido(db, g.doc)) {
                    if (db.lastErrorKind() != platform::DbError::None)
                        return std::nullopt;
                    notas.push_back(g);
                }
                continue;
            }
            pasados.emplace_back(g.doc, g);
            if (!cobrosTiene(db, g.doc))
                nuevos.push_back(g);
        }
        // Deleted: what the record holds under a key no longer stored.
        const QString quitados =
            todos ? QStringLiteral("SELECT DISTINCT c.Numero, c.Serie FROM Cobros c WHERE c.Ano = ? AND c.Tipo = ? AND instr(c.Serie, "
                                   "char(31)) = 0 AND NOT EXISTS (SELECT 1 FROM %1.Gral%2 g WHERE g.Numero = c.Numero AND "
                                   "COALESCE(g.Serie, '') = c.Serie)")
                  : QStringLiteral("SELECT t.Numero, t.Serie FROM %1.Cobros_Tocados t WHERE t.Tipo = '%2' AND NOT EXISTS (SELECT 1 FROM "
                                   "%1.Gral%2 g WHERE g.Numero = t.Numero AND COALESCE(g.Serie, '') = t.Serie) AND EXISTS (SELECT 1 "
                                   "FROM Cobros c WHERE c.Ano = ? AND c.Tipo = ? AND c.Numero = t.Numero AND c.Serie = t.Serie)");
        auto q = db.prepare(quitados.arg(*alias, tipo));
        if (!q || !q->bind({Ano, tipo}))
            return std::nullopt;
        while (q->next())
            borrados.push_back({Ano, tipo, q->integer(0), q->text(1)});
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    // Quotes and repair orders (no file notes them) passed on and not linked: those whose
    // document another program made are taken with it below.
    for (const QString& tipo : {QStringLiteral("Pres"), QStringLiteral("Reps")}) {
        if (!cobrosTieneCabeceras(db, *alias, tipo))
            continue;
        const auto guardados = cobrosGuardados(db, *alias, Ano, tipo, true);
        if (!guardados)
            return std::nullopt;
        for (const CobrosGuardado& g : *guardados) {
            const auto sinPaso = cobrosPasadoSinPaso(*paso, g);
            if (!sinPaso)
                return std::nullopt;
            if (*sinPaso)
                pasados.emplace_back(g.doc, g);
        }
    }
    paso.reset();
    // Each document passed into by another program takes its sources, as the save making it
    // would have: a new one on its own date.
    std::vector<std::pair<Clave, std::vector<Clave>>> hechos;
    // The documents another program made, by their date: one the record knows a save here made
    // (a credit note or a return leaves its source a sale of its own, linked to it; counters
    // restarted at a new year give a link without a year one of each year), or a take before.
    QHash<QString, std::optional<QDate>> fechas;
    bool conocidoLeido = true;
    const auto fecha = [&db, &fechas, &conocidoLeido](int a, const QString& tipo, qint64 numero,
                                                      const QString& serie) -> std::optional<QDate> {
        const QString clave = QString::number(a) + u'\x1f' + tipo + u'\x1f' + QString::number(numero) + u'\x1f' + serie;
        if (const auto it = fechas.constFind(clave); it != fechas.cend())
            return *it;
        const Clave c {a, tipo, numero, serie};
        const bool conocido = cobrosConocido(db, c);
        conocidoLeido = conocidoLeido && db.lastErrorKind() == platform::DbError::None;
        const auto g = conocido ? std::nullopt : cobrosGuardado(db, c);
        const std::optional<QDate> f = g ? std::optional(g->fecha) : std::nullopt;
        fechas.insert(clave, f);
        return f;
    };
    for (const auto& [origen, g] : pasados) {
        const Universal::Enlace e = Universal::Lee_Enlace(g.envio);
        const QString destino = cobrosTitularTipo(e.Tipo);
        QString serie = e.Serie;
        if (serie.isEmpty() && !g.doc.Serie.isEmpty() && !fecha(Ano, destino, *e.Numero, QString())
            && !fecha(Ano + 1, destino, *e.Numero, QString()))
            serie = g.doc.Serie;
        const int anoDestino = e.Ano_Destino(Ano, g.fecha, [&](int a) { return fecha(a, destino, *e.Numero, serie); },
                                             [&](int a) { return cobrosLlevaOrigen(db, g.doc, {a, destino, *e.Numero, serie}); });
        if (!fecha(anoDestino, destino, *e.Numero, serie))
            continue;
        const Clave d {anoDestino, destino, *e.Numero, serie};
        auto it = std::find_if(hechos.begin(), hechos.end(), [&d](const auto& h) { return cobrosIgual(h.first, d); });
        if (it == hechos.end())
            it = hechos.insert(hechos.end(), {d, {}});
        it->second.push_back(origen);
    }
    if (!conocidoLeido)
        return std::nullopt;
    // The days it writes on, as the closing read them before: a day that reads otherwise once they
    // are taken carries the openings stored after it along.
    std::map<QDate, std::optional<Cierres::Cuentas_Ventas>> dias;
    if (!cambiados.empty() || !hechos.empty() || !borrados.empty()) {
        dias[platform::Clock::today()];
        for (const CobrosGuardado& n : nuevos)
            if (n.fecha.isValid())
                dias[n.fecha];
        for (const auto& [d, origenes] : hechos)
            if (const auto g = cobrosGuardado(db, d); g && g->fecha.isValid())
                dias[g->fecha];
        for (auto& [dia, leido] : dias)
            if (Cierres::Cuentas_Ventas c = Cierres::Suma_Cuentas_Ventas(db, dia, dia.addDays(1), std::nullopt); c.No_Leidos.isEmpty())
                leido = std::move(c);
    }
    // Taken as stored, today: what differs from the record is written as a save would.
    for (const Venta& v : cambiados) {
        const qint64 antes = cobrosEscritos(db);
        const qint64 ultima = db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Cobros")).toLongLong();
        if (!Registra(db, v))
            return std::nullopt;
        if (cobrosEscritos(db) != antes) {
            tomados.Cambiados.push_back(v.Doc);
            if (!cobrosQuitaRecuperados(db, v.Doc, v.Fecha, ultima))
                return std::nullopt;
        }
    }
    // What it changed of the lines of one followed line by line: today's, as a save's.
    for (const Clave& c : seguidos) {
        const qint64 antes = cobrosEscritos(db);
        if (!Cobros_Lineas::Anota(db, c, platform::Clock::today(), std::nullopt, QDate()))
            return std::nullopt;
        if (cobrosEscritos(db) != antes
            && std::none_of(tomados.Cambiados.begin(), tomados.Cambiados.end(), [&c](const Clave& x) { return cobrosIgual(x, c); }))
            tomados.Cambiados.push_back(c);
    }
    // A quote or a repair order first: a document made of it takes what was passed into it.
    std::stable_partition(hechos.begin(), hechos.end(), [](const auto& h) { return cobrosTipo(h.first.Tipo).isEmpty(); });
    for (const auto& [d, origenes] : hechos) {
        const auto g = cobrosGuardado(db, d);
        if (!g)
            continue;
        // A source it made too is first a sale of its own on its own date, as its till's save
        // records it.
        for (const Clave& o : origenes) {
            const auto nuevo = std::find_if(nuevos.begin(), nuevos.end(), [&o](const CobrosGuardado& n) { return cobrosIgual(n.doc, o); });
            if (nuevo != nuevos.end() && !Registra(db, cobrosVentaGuardada(db, *nuevo)))
                return std::nullopt;
        }
        Venta v = cobrosVentaGuardada(db, *g);
        v.Origenes = origenes;
        // A delivery note or an invoice it made of tickets and notes is paid as they were (its
        // stored payment is not what they took): what its payable adds is taken as it says.
        if (g->doc.Tipo == QLatin1String("Alb") || g->doc.Tipo == QLatin1String("Fact")) {
            const auto debido = cobrosDebidoDe(db, origenes);
            if (!debido)
                return std::nullopt;
            if (cobrosNotaDeTickets(*g, origenes, *debido) || cobrosCopiaHuecos(db, *g, origenes)) {
                if (!cobrosLlenaNotaDeTickets(db, *g, origenes, *debido))
                    return std::nullopt;
                v.Cobro = false;
                for (const Ventas_Dia::Parte& p : v.Pagos)
                    if (p.Cobrado && !p.Vale) {
                        v.Diferencia = p;
                        break;
                    }
            }
        }
        const qint64 antes = cobrosEscritos(db);
        if (!Registra(db, v))
            return std::nullopt;
        if (cobrosEscritos(db) != antes)
            tomados.Hechos.push_back(d);
    }
    // (one another program made of others takes their sales above)
    for (const CobrosGuardado& g : notas) {
        const auto sinContar = cobrosNotaSinContar(db, g, albaranesCobrados);
        if (!sinContar)
            return std::nullopt;
        if (*sinContar && !cobrosConocido(db, g.doc) && (db.lastErrorKind() != platform::DbError::None || !cobrosPresencia(db, g)))
            return std::nullopt;
    }
    // Deleted by another program: given back today, as a deletion here would.
    for (const Clave& c : borrados) {
        if (!Borra(db, c))
            return std::nullopt;
        tomados.Borrados.push_back(c);
    }
    for (const auto& [dia, leido] : dias) {
        if (!leido)
            continue;
        const Cierres::Cuentas_Ventas ahora = Cierres::Suma_Cuentas_Ventas(db, dia, dia.addDays(1), std::nullopt);
        if (!ahora.No_Leidos.isEmpty())
            return std::nullopt;
        QHash<QString, qint64> diferencia = ahora.Sumas;
        for (auto it = leido->Sumas.cbegin(); it != leido->Sumas.cend(); ++it)
            diferencia[it.key()] -= it.value();
        for (auto it = diferencia.cbegin(); it != diferencia.cend(); ++it)
            if (!Cierres::Traslada_Aperturas(db, dia, it.key(), it.value()))
                return std::nullopt;
    }
    for (const DeMas& x : deMas) {
        const bool hecho = std::any_of(nuevos.begin(), nuevos.end(), [&x](const CobrosGuardado& n) { return cobrosIgual(n.doc, x.g.doc); });
        if (!hecho && !Registra(db, cobrosVentaGuardada(db, x.g)))
            return std::nullopt;
        for (auto it = x.mueve.cbegin(); it != x.mueve.cend(); ++it)
            if (!Cierres::Traslada_Aperturas(db, x.g.fecha, it.key(), it.value()))
                return std::nullopt;
        tomados.Cambios.push_back({x.g.doc, x.g.fecha, x.cambio});
    }
    // Taken once: the notes go, and the file notes from now on.
    if ((*vigilado && !db.execute(QStringLiteral("DELETE FROM %1.%2").arg(*alias, kCobrosTocados))) || (todos && !cobrosVigila(db, *alias)))
        return std::nullopt;
    return tomados;
}

namespace {

QString tomaFrases(const QStringList& cambiados, const QStringList& hechos, const QStringList& borrados, const QStringList& sinForma,
                   const QStringList& deMas)
{
    QStringList frases;
    if (!cambiados.isEmpty())
        frases << QStringLiteral("Un programa anterior cambió estos documentos, que se toman como están guardados, con fecha de hoy: %1.")
                      .arg(cambiados.join(QStringLiteral(", ")));
    if (!hechos.isEmpty())
        frases << QStringLiteral("Un programa anterior hizo estos documentos de otros, que toman la venta de aquellos en su fecha: %1.")
                      .arg(hechos.join(QStringLiteral(", ")));
    if (!borrados.isEmpty())
        frases << QStringLiteral("Un programa anterior borró estos documentos, que se dan por borrados con fecha de hoy: %1.")
                      .arg(borrados.join(QStringLiteral(", ")));
    if (!sinForma.isEmpty())
        frases << QStringLiteral("Un programa anterior guardó cobrados sin forma de pago estos documentos, que no contaba en ningún "
                                 "banco y ahora se cuentan en efectivo: %1.")
                      .arg(sinForma.join(QStringLiteral("; ")));
    if (!deMas.isEmpty())
        frases << QStringLiteral("Un programa anterior guardó estos documentos, pagados de más con un vale u otra forma de pago, sin "
                                 "sacar de la caja el cambio devuelto en efectivo; ahora lo entregado se cuenta entero en su forma de "
                                 "pago y el cambio sale del efectivo, y las aperturas guardadas después se ajustan a ello: %1.")
                      .arg(deMas.join(QStringLiteral("; ")));
    return frases.join(u'\n');
}

} // namespace

void Muestra_Aviso_Pendiente()
{
    Avisos_Pendientes::Muestra(kCobrosAviso);
}

void Olvida_Aviso()
{
    Avisos_Pendientes::Guarda(kCobrosAviso, QString());
}

QString Toma_Cambiados()
{
    auto db = Basico::abreVentas();
    if (!db)
        return QString();
    QStringList cambiados, hechos, borrados, sinForma, deMas;
    const auto nombres = [](const std::vector<Clave>& claves, QStringList& lista) {
        for (const Clave& c : claves)
            lista << Universal::Documento_Nombrado {c.Tipo, c.Numero, c.Serie, c.Ano}.Texto();
    };
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const auto enEfectivo = [&es](const std::vector<Tomados::Cobrado_Sin_Forma>& lista, QStringList& dichos) {
        for (const Tomados::Cobrado_Sin_Forma& s : lista)
            dichos << QStringLiteral("%1 el %2, %3")
                          .arg(Universal::Documento_Nombrado {s.Doc.Tipo, s.Doc.Numero, s.Doc.Serie, s.Doc.Ano}.Texto(),
                               s.Fecha.toString(QStringLiteral("dd/MM/yyyy")), es.toString(double(s.Centimos) / 100, 'f', 2));
    };
    const auto conCambio = [&es](const std::vector<Tomados::Cobrado_Sin_Forma>& lista, QStringList& dichos) {
        for (const Tomados::Cobrado_Sin_Forma& s : lista)
            dichos << QStringLiteral("%1 el %2, cambio de %3")
                          .arg(Universal::Documento_Nombrado {s.Doc.Tipo, s.Doc.Numero, s.Doc.Serie, s.Doc.Ano}.Texto(),
                               s.Fecha.toString(QStringLiteral("dd/MM/yyyy")), es.toString(double(std::abs(s.Centimos)) / 100, 'f', 2));
    };
    // The notice is kept from before each commit until the start shows it.
    const QString previo = Avisos_Pendientes::Lee(kCobrosAviso);
    const auto guardaAviso = [&previo](const QString& nuevo) {
        Avisos_Pendientes::Guarda(kCobrosAviso, previo.isEmpty() || nuevo.isEmpty() ? previo + nuevo : previo + u'\n' + nuevo);
    };
    for (const int ano : Basico::Anos_Con_Base(1, 9999)) {
        // (attached before the unit of work; let go after it, so that every year's file fits)
        const auto alias = Cierres::Alias_Ano(*db, ano);
        if (!alias || alias->isEmpty())
            continue;
        std::optional<Tomados> tomados;
        {
            platform::Transaction t(*db);
            if (t.ok()) {
                tomados = Toma_Cambiados(*db, ano);
                if (tomados
                    && (!tomados->Cambiados.empty() || !tomados->Hechos.empty() || !tomados->Borrados.empty()
                        || !tomados->Sin_Forma.empty() || !tomados->Cambios.empty())) {
                    QStringList c = cambiados, h = hechos, b = borrados, s = sinForma, m = deMas;
                    nombres(tomados->Cambiados, c);
                    nombres(tomados->Hechos, h);
                    nombres(tomados->Borrados, b);
                    enEfectivo(tomados->Sin_Forma, s);
                    conCambio(tomados->Cambios, m);
                    guardaAviso(tomaFrases(c, h, b, s, m));
                    if (!t.commit()) {
                        tomados.reset();
                        guardaAviso(tomaFrases(cambiados, hechos, borrados, sinForma, deMas));
                    }
                } else if (tomados && !t.commit()) {
                    tomados.reset();
                }
            }
        }
        if (*alias == QStringLiteral("saldos%1").arg(ano))
            db->detach(*alias);
        // (and the year before, which giving sources back reads)
        if (db->scalar(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"), {QStringLiteral("saldos%1").arg(ano - 1)}).isValid())
            db->detach(QStringLiteral("saldos%1").arg(ano - 1));
        if (!tomados)
            continue;
        nombres(tomados->Cambiados, cambiados);
        nombres(tomados->Hechos, hechos);
        nombres(tomados->Borrados, borrados);
        enEfectivo(tomados->Sin_Forma, sinForma);
        conCambio(tomados->Cambios, deMas);
    }
    QStringList frases;
    if (const QString aviso = Aviso_Actualizacion(); !aviso.isEmpty())
        frases << aviso;
    if (const QString tomas = tomaFrases(cambiados, hechos, borrados, sinForma, deMas); !tomas.isEmpty())
        frases << tomas;
    return frases.join(u'\n');
}

} // namespace Cobros_Registro
