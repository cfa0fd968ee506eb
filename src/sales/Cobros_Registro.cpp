#include "sales/Cobros_Registro.h"

#include <QHash>
#include <algorithm>

#include "foundation/base_ventas.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/notas_ventas.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/query.h"
#include "sales/Cobros_Lineas.h"
#include "sales/Cobros_Registro_Interno.h"
#include "sales/Saldo_Cliente.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Vales_Canje.h"

namespace Cobros_Registro {

QVariantList cobrosClave(const Clave& c)
{
    return {c.Ano, c.Tipo, c.Numero, c.Serie};
}

bool cobrosIgual(const Clave& a, const Clave& b)
{
    return a.Ano == b.Ano && a.Numero == b.Numero && a.Tipo.compare(b.Tipo, Qt::CaseInsensitive) == 0
           && a.Serie.compare(b.Serie, Qt::CaseInsensitive) == 0;
}

QString cobrosTipo(const QString& tipo)
{
    for (const char* t : {"Ticket", "Alb", "Fact"})
        if (tipo.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t);
    return QString();
}

QString cobrosTitularTipo(const QString& tipo)
{
    for (const char* t : {"Pres", "Reps"})
        if (tipo.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t);
    return cobrosTipo(tipo);
}

bool cobrosCreaTablas(platform::Database& db)
{
    for (const QString& tabla : {kTabla, kTablaPasos, kTablaBorrados, Cobros_Lineas::kTabla, Vales::kTablaCanjes})
        if (!db.tableExists(tabla) && !Basico::creaTabla(db, Esquema::Ventas_Actual(), tabla))
            return false;
    return true;
}

QString cobrosLugar(const Ventas_Dia::Parte& p)
{
    return p.Forma + u'\x1f' + p.Banco + u'\x1f' + (p.Cobrado ? u'1' : u'0');
}

CobrosDos cobrosDos(qint64 centimos)
{
    if (centimos == 0)
        return {};
    const bool primera = Basico::Moneda_Activa != QLatin1String("2");
    const auto [uno, dos] = Monedas::Importes_Dos_Monedas(double(centimos) / 100.0, primera);
    return {primera ? centimos : std::llround(uno * 100.0), primera ? std::llround(dos * 100.0) : centimos};
}

bool cobrosSuma(platform::Database& db, const Clave& c, CobrosSuma& s)
{
    auto q = db.prepare(QStringLiteral("SELECT Clase, Forma, Banco, Cobrado, Efectivo, Vale, SUM(Centimos), SUM(Centimos2) FROM "
                                       "Cobros WHERE %1 GROUP BY Clase, Forma, Banco, Cobrado ORDER BY MIN(rowid)")
                            .arg(kCobrosClave));
    if (!q || !q->bind(cobrosClave(c)))
        return false;
    while (q->next()) {
        if (q->integer(0) == 0) {
            s.venta += q->integer(6);
            s.venta2 += q->integer(7);
            continue;
        }
        const Ventas_Dia::Parte p = Lee_Parte(*q, 1);
        s.parte(p).Centimos += q->integer(6);
        s.dos[cobrosLugar(p)] += q->integer(7);
    }
    return q->lastErrorKind() == platform::DbError::None;
}

std::optional<std::vector<Clave>> cobrosGrupo(platform::Database& db, const Clave& d, std::vector<int>* destinos)
{
    std::vector<Clave> grupo {d};
    if (destinos)
        *destinos = {-1};
    auto q = db.prepare(QStringLiteral("SELECT Ano, Tipo, Numero, Serie FROM Cobros_Pasos WHERE Ano_Destino = ? AND "
                                       "Tipo_Destino = ? AND Numero_Destino = ? AND Serie_Destino = ?"));
    if (!q)
        return std::nullopt;
    for (std::size_t i = 0; i < grupo.size() && grupo.size() < 100000; ++i) {
        if (!q->bind(cobrosClave(grupo[i])))
            return std::nullopt;
        while (q->next()) {
            const Clave c {int(q->integer(0)), q->text(1), q->integer(2), q->text(3)};
            if (std::any_of(grupo.begin(), grupo.end(), [&c](const Clave& g) { return cobrosIgual(g, c); }))
                continue;
            grupo.push_back(c);
            if (destinos)
                destinos->push_back(int(i));
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    return grupo;
}

std::optional<CobrosSuma> cobrosSumaGrupo(platform::Database& db, const Clave& d)
{
    const auto grupo = cobrosGrupo(db, d);
    if (!grupo)
        return std::nullopt;
    CobrosSuma s;
    for (const Clave& c : *grupo)
        if (!cobrosSuma(db, c, s))
            return std::nullopt;
    return s;
}

QString cobrosHora(const QString& hora)
{
    return hora.isEmpty() ? platform::Clock::now().toString(QStringLiteral("hh:mm")) : hora;
}

bool cobrosTiene(platform::Database& db, const Clave& c)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT 1 FROM Cobros WHERE %1 LIMIT 1").arg(kCobrosClave), cobrosClave(c));
    return v.isValid();
}

bool cobrosConocido(platform::Database& db, const Clave& c)
{
    return cobrosTiene(db, c)
           || db.scalar(QStringLiteral("SELECT 1 FROM Cobros_Pasos WHERE Ano_Destino = ? AND Tipo_Destino = ? AND Numero_Destino = ? AND "
                                       "Serie_Destino = ? LIMIT 1"),
                        cobrosClave(c))
                  .isValid();
}

bool cobrosTieneCabeceras(platform::Database& db, const QString& alias, const QString& tipo)
{
    const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ? COLLATE NOCASE"),
                                   {alias, QStringLiteral("Gral") + tipo});
    return hay.toLongLong() > 0;
}

bool Es_Venta(const QString& Tipo)
{
    return !cobrosTipo(Tipo).isEmpty();
}

bool Lleva_Ventas(const QString& Tipo)
{
    return !cobrosTitularTipo(Tipo).isEmpty();
}

std::vector<Ventas_Dia::Parte> Pagos(platform::Database& db, const QString& Tipo, const QString& Pago,
                                     const std::vector<std::pair<QString, double>>& Huecos, double A_Pagar, qint64* Cambio)
{
    std::vector<std::pair<QString, qint64>> huecos;
    for (const auto& [forma, importe] : Huecos)
        if (const auto c = Ventas_Dia::Centimos(importe); c && *c != 0)
            huecos.emplace_back(forma, *c);
    QHash<QString, QString> bancos;
    const auto banco = [&db, &bancos](const QString& forma) {
        auto it = bancos.constFind(forma);
        if (it == bancos.cend())
            it = bancos.insert(forma, FPago::Devuelve_Banco(db, forma));
        return *it;
    };
    return Ventas_Dia::Reparte_Pagos(Pago, huecos, Ventas_Dia::Centimos(A_Pagar).value_or(0), banco, Cambio,
                                     Ventas_Dia::Forma_Efectivo(db), cobrosTipo(Tipo).isEmpty() ? Tipo : cobrosTipo(Tipo));
}

qint64 Parte_Vale(platform::Database& db, const QString& Tipo, const QString& Pago,
                  const std::vector<std::pair<QString, double>>& Huecos, double A_Pagar)
{
    qint64 c = 0;
    for (const Ventas_Dia::Parte& p : Pagos(db, Tipo, Pago, Huecos, A_Pagar))
        if (p.Vale || p.Forma.trimmed() == QLatin1String("Vale"))
            c += p.Centimos;
    return c;
}

namespace {

// Whether a sale was passed into another or holds one passed into it (nullopt: not read).
std::optional<bool> cobrosEnPasos(platform::Database& db, const Clave& doc)
{
    const QVariant pasos = db.scalar(QStringLiteral("SELECT 1 FROM Cobros_Pasos WHERE (%1) OR (Ano_Destino = ? AND Tipo_Destino = ? "
                                                    "AND Numero_Destino = ? AND Serie_Destino = ?) LIMIT 1")
                                         .arg(kCobrosClave),
                                     cobrosClave(doc) + cobrosClave(doc));
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return pasos.isValid();
}

} // namespace

bool Registra(platform::Database& db, const Venta& dada)
{
    const Venta& v = dada;
    Clave doc = v.Doc;
    doc.Tipo = cobrosTitularTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || !Hay_Registro(db))
        return true;
    const bool soloTitular = cobrosTipo(doc.Tipo).isEmpty();
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    // Recorded before (its own rows, or a sale passed into it): a change; else a new sale.
    const bool propias = cobrosConocido(db, doc);
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    // The sources whose sale it now holds.
    int tomadas = 0;
    for (Clave o : v.Origenes) {
        o.Tipo = cobrosTitularTipo(o.Tipo);
        if (o.Tipo.isEmpty() || cobrosIgual(o, doc))
            continue;
        const auto suya = cobrosSumaGrupo(db, o);
        if (!suya)
            return false;
        // A credit note (one of its source's own type, also of nothing) or a return leaves its
        // source a sale of its own.
        if (o.Tipo == doc.Tipo || (suya->venta < 0 && v.Centimos > 0) || (suya->venta > 0 && v.Centimos < 0))
            continue;
        ++tomadas;
        if (!db.execute(QStringLiteral("DELETE FROM Cobros_Pasos WHERE %1").arg(kCobrosClave), cobrosClave(o))
            || !db.execute(QStringLiteral("INSERT INTO Cobros_Pasos (Ano, Tipo, Numero, Serie, Ano_Destino, Tipo_Destino, "
                                          "Numero_Destino, Serie_Destino) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           cobrosClave(o) + cobrosClave(doc)))
            return false;
    }
    // A quote or a repair order only holds what was passed into it: its own amounts are no sale yet.
    if (soloTitular)
        return t.commit();
    if (propias && v.Fecha_Antes && v.Fecha.isValid() && *v.Fecha_Antes != v.Fecha
        && !db.execute(QStringLiteral("UPDATE Cobros SET Fecha = ? WHERE %1 AND Fecha = ?").arg(kCobrosClave),
                       QVariantList {v.Fecha.toString(kCobrosDia)} + cobrosClave(doc) + QVariantList {v.Fecha_Antes->toString(kCobrosDia)}))
        return false;
    const auto suma = cobrosSumaGrupo(db, doc);
    if (!suma)
        return false;
    // A delivery note left owed that the upgrade recorded as nothing (the closing's settings left
    // it out of its day, which reads it as stored) books nothing while it stays owed.
    if (propias && tomadas == 0 && doc.Tipo == QLatin1String("Alb") && suma->deVenta().cero()
        && std::all_of(suma->partes.begin(), suma->partes.end(), [&suma](const auto& p) { return suma->de(p.first).cero(); })) {
        const bool debido = v.Cobro ? std::none_of(v.Pagos.begin(), v.Pagos.end(), [](const Ventas_Dia::Parte& p) { return p.Cobrado && p.Centimos != 0; })
                                    : !v.Diferencia || !v.Diferencia->Cobrado;
        const auto pasos = cobrosEnPasos(db, doc);
        if (!pasos)
            return false;
        if (debido && !*pasos)
            return t.commit();
    }
    // A new document whose sources all stay sales of their own (a credit note of a sale) states
    // its own payment.
    const bool cobro = v.Cobro || (!propias && tomadas == 0);
    // A new sale is of its own date; a change, of today.
    const QDate hoy = platform::Clock::today();
    const QDate dia = propias || !v.Fecha.isValid() ? hoy : v.Fecha;
    // A change is of the hour it is made; a new sale, of its own.
    CobrosEscribe e(db, dia, doc, v.Cliente, cobrosHora(propias ? QString() : v.Hora));
    const CobrosDos venta = cobrosDos(v.Centimos) - suma->deVenta();
    if (!e.venta(venta))
        return false;
    if (cobro) {
        CobrosSuma quiere;
        for (const Ventas_Dia::Parte& p : v.Pagos) {
            const CobrosDos c = cobrosDos(p.Centimos);
            quiere.parte(p).Centimos += c.uno;
            quiere.dos[cobrosLugar(p)] += c.dos;
        }
        for (const auto& [lugar, p] : quiere.partes)
            if (!e.parte(p, quiere.de(lugar) - suma->de(lugar)))
                return false;
        for (const auto& [lugar, p] : suma->partes)
            if (std::none_of(quiere.partes.begin(), quiere.partes.end(), [&lugar](const auto& q) { return q.first == lugar; })
                && !e.parte(p, -suma->de(lugar)))
                return false;
    } else if (!venta.cero()) {
        // Only the payable changed: taken as the document says it was paid, else owed.
        Ventas_Dia::Parte p;
        if (v.Diferencia) {
            p = *v.Diferencia;
        } else {
            p.Forma = Ventas_Dia::kCuentaPendiente;
            p.Banco = FPago::Devuelve_Banco(db, p.Forma);
            p.Cobrado = false;
        }
        if (!e.parte(p, venta))
            return false;
    }
    return t.commit();
}

namespace {

bool cobrosSiembra(platform::Database& db, const Clave& Doc)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || doc.Numero < 1 || !Hay_Registro(db) || cobrosTiene(db, doc))
        return true;
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    const auto pasos = cobrosEnPasos(db, doc);
    if (!pasos)
        return false;
    if (*pasos)
        return true;
    // Its day as stored.
    const auto alias = Cierres::Alias_Ano(db, doc.Ano);
    if (!alias)
        return false;
    if (alias->isEmpty())
        return true;
    // Written by another program since the last start: its year's notes are taken first, as the
    // start takes them, so that it reads the same whichever meets it first.
    static thread_local bool tomando = false;
    if (!tomando) {
        const QVariant tabla = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ?"),
                                         {*alias, QString::fromLatin1(Notas_Ventas::kTabla)});
        if (!tabla.isValid())
            return false;
        if (tabla.toLongLong() > 0) {
            const QVariant notado = db.scalar(QStringLiteral("SELECT 1 FROM %1.%2 WHERE Tipo = ? AND Numero = ? AND Serie = ? LIMIT 1")
                                                  .arg(*alias, QString::fromLatin1(Notas_Ventas::kTabla)),
                                              {doc.Tipo, doc.Numero, doc.Serie});
            if (db.lastErrorKind() != platform::DbError::None)
                return false;
            if (notado.isValid()) {
                tomando = true;
                const auto tomados = Toma_Cambiados(db, doc.Ano);
                tomando = false;
                if (!tomados)
                    return false;
                if (cobrosTiene(db, doc))
                    return true;
                if (db.lastErrorKind() != platform::DbError::None)
                    return false;
            }
        }
    }
    const QVariant f = db.scalar(QStringLiteral("SELECT Fecha FROM %1.Gral%2 WHERE Numero = ? AND Serie = ? LIMIT 1").arg(*alias, doc.Tipo),
                                 {doc.Numero, doc.Serie});
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    const QString texto = f.toString();
    QDate Fecha = texto.size() >= 10 ? QDate::fromString(QStringView(texto).left(10), Qt::ISODate) : QDate();
    if (!Fecha.isValid())
        Fecha = platform::dateFromDb(f).date();
    if (!Fecha.isValid())
        return true;
    Ventas_Dia::Opciones o;
    o.Totales = false;
    o.Vendedor = false;
    o.Tickets = doc.Tipo == QLatin1String("Ticket");
    o.Albaranes = doc.Tipo == QLatin1String("Alb");
    o.Facturas = doc.Tipo == QLatin1String("Fact");
    o.Albaranes_Cobrados = o.Albaranes;
    bool ok = true;
    o.Cada = [&db, &doc, &ok](const Ventas_Dia::Documento& d) {
        if (!ok || d.Ano != doc.Ano || d.Numero != doc.Numero || d.Serie.compare(doc.Serie, Qt::CaseInsensitive) != 0)
            return;
        CobrosEscribe e(db, d.Fecha, doc, d.Cliente, d.Hora);
        ok = e.venta(cobrosDos(d.A_Pagar));
        for (const Ventas_Dia::Parte& p : d.Pagos)
            ok = ok && e.parte(p, cobrosDos(p.Centimos));
    };
    const Ventas_Dia::Resultado r = Ventas_Dia::Lee_Guardados(db, Fecha, Fecha.addDays(1), std::nullopt, o);
    return ok && r.No_Leidos.isEmpty();
}

} // namespace

bool Registra_Lineas(platform::Database& db, const Clave& Doc, const std::optional<QDate>& Fecha_Antes, const QDate& Fecha,
                     const std::optional<Ventas_Dia::Documento>& Escrito, const std::optional<Clave>& Abono_De)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || !Hay_Registro(db))
        return true;
    // A new one is followed from now on, so that whatever changes it later (also a program that
    // knows nothing of the record) is told from what it held; a change of a stored one is of today.
    if (!Fecha_Antes) {
        std::optional<Clave> origen = Abono_De;
        if (origen)
            origen->Tipo = cobrosTipo(origen->Tipo);
        return Cobros_Lineas::Completa(db, doc, Escrito ? &*Escrito : nullptr, origen ? &*origen : nullptr);
    }
    return Cobros_Lineas::Anota(db, doc, platform::Clock::today(), Fecha_Antes, Fecha);
}

bool Siembra(platform::Database& db, const Clave& Doc)
{
    // (and the lines it holds, which the save's changes are told from)
    return cobrosSiembra(db, Doc) && Cobros_Lineas::Completa(db, {Doc.Ano, cobrosTipo(Doc.Tipo), Doc.Numero, Doc.Serie});
}

namespace {

// The parts of a sum that were taken, by method, in the active currency.
std::vector<Ventas_Dia::Parte> cobrosTomados(const CobrosSuma& s)
{
    // (in the active currency, as the documents' rows are)
    const bool segunda = Basico::Moneda_Activa == QLatin1String("2");
    std::vector<Ventas_Dia::Parte> tomado;
    for (auto [lugar, p] : s.partes) {
        p.Centimos = segunda ? s.dos.value(lugar) : p.Centimos;
        if (p.Cobrado && p.Centimos != 0) {
            const auto mismo = std::find_if(tomado.begin(), tomado.end(), [&p](const Ventas_Dia::Parte& q) { return q.Forma == p.Forma; });
            if (mismo == tomado.end())
                tomado.push_back(p);
            else
                mismo->Centimos += p.Centimos;
        }
    }
    return tomado;
}

} // namespace

namespace {

// What the record holds of the sales of `Docs`, each with those passed into it.
std::optional<std::vector<Ventas_Dia::Parte>> cobrosTomadoRegistrado(platform::Database& db, const std::vector<Clave>& Docs)
{
    CobrosSuma s;
    for (Clave d : Docs) {
        d.Tipo = cobrosTitularTipo(d.Tipo);
        if (d.Tipo.isEmpty())
            continue;
        const auto grupo = cobrosGrupo(db, d);
        if (!grupo)
            return std::nullopt;
        for (const Clave& c : *grupo)
            if (!cobrosSuma(db, c, s))
                return std::nullopt;
    }
    return cobrosTomados(s);
}

// The same where some of them (`Nuevos`) are stored documents the record does not know yet: read
// as a save meeting them first records them (Siembra: the start's take of what their program
// wrote, else their own day as stored), in a unit of work given up once read. nullopt when that
// could not be done.
std::optional<std::vector<Ventas_Dia::Parte>> cobrosTomadoSembrado(platform::Database& db, const std::vector<Clave>& Docs,
                                                                   const std::vector<Clave>& Nuevos)
{
    // (the yearly files it may read are joined before the unit of work, which cannot join one, and
    // those joined here let go after it)
    QStringList antes;
    {
        auto q = db.prepare(QStringLiteral("SELECT name FROM pragma_database_list"));
        while (q && q->next())
            antes << q->text(0);
        if (!q || q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    int desde = platform::Clock::today().year(), hasta = desde;
    for (const Clave& c : Nuevos) {
        desde = std::min(desde, c.Ano - 1);
        hasta = std::max(hasta, c.Ano + 1);
    }
    QStringList unidos;
    bool ok = true;
    for (int a = desde; ok && a <= hasta; ++a) {
        const auto alias = Cierres::Alias_Ano(db, a);
        ok = bool(alias);
        if (alias && !alias->isEmpty() && !antes.contains(*alias, Qt::CaseInsensitive) && !unidos.contains(*alias))
            unidos << *alias;
    }
    std::optional<std::vector<Ventas_Dia::Parte>> tomado;
    if (ok) {
        platform::Transaction t(db);
        if (t.ok()) {
            for (const Clave& c : Nuevos)
                ok = ok && cobrosSiembra(db, c);
            if (ok)
                tomado = cobrosTomadoRegistrado(db, Docs);
            t.rollback();
        }
    }
    for (const QString& alias : unidos)
        db.detach(alias);
    return tomado;
}

} // namespace

std::optional<std::vector<Ventas_Dia::Parte>> Tomado(platform::Database& db, const std::vector<Clave>& Docs)
{
    if (!Hay_Registro(db))
        return std::vector<Ventas_Dia::Parte>();
    // Documents another program wrote since read the same whichever meets them first: the start
    // or a save here.
    std::vector<Clave> nuevos;
    for (Clave d : Docs) {
        d.Tipo = cobrosTipo(d.Tipo);
        if (d.Tipo.isEmpty() || d.Numero < 1)
            continue;
        if (!cobrosConocido(db, d)) {
            if (db.lastErrorKind() != platform::DbError::None)
                return std::nullopt;
            nuevos.push_back(d);
        }
    }
    // (inside a unit of work the save took them first)
    if (!nuevos.empty() && !db.inTransaction())
        if (auto tomado = cobrosTomadoSembrado(db, Docs, nuevos))
            return tomado;
    return cobrosTomadoRegistrado(db, Docs);
}

bool Conocido(platform::Database& db, const Clave& Doc)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTitularTipo(doc.Tipo);
    return !doc.Tipo.isEmpty() && Hay_Registro(db) && cobrosConocido(db, doc);
}

std::optional<std::vector<Ventas_Dia::Parte>> Tomado_Antes(platform::Database& db, const std::optional<Clave>& Doc,
                                                           const std::vector<Clave>& Origenes, qint64 A_Pagar)
{
    // A stored document: all its sale took so far, its own and its sources', net of the change
    // given; above the payable, the difference goes back.
    if (Doc)
        return Tomado(db, {*Doc});
    // Its sources: what they took net of the change they gave (a voucher or card handed over beyond
    // the sale with its change out of the cash), asked whole when that nets to nothing or to more
    // than the payable.
    auto tomado = Tomado(db, Origenes);
    if (!tomado)
        return std::nullopt;
    std::erase_if(*tomado, [](const Ventas_Dia::Parte& p) { return p.Centimos == 0; });
    qint64 suma = 0;
    for (const Ventas_Dia::Parte& p : *tomado)
        suma += p.Centimos;
    if (suma <= 0 || suma > A_Pagar)
        tomado->clear();
    return tomado;
}

std::optional<Clave> Factura_Llevada(platform::Database& db, const Clave& Doc)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTitularTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || !Hay_Registro(db))
        return std::nullopt;
    const auto grupo = cobrosGrupo(db, doc);
    if (!grupo)
        return std::nullopt;
    for (const Clave& c : *grupo)
        if (c.Tipo == QLatin1String("Fact"))
            return c;
    return std::nullopt;
}

std::optional<Clave> Factura_Titular(platform::Database& db, const Clave& Doc)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTitularTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || !Hay_Registro(db))
        return std::nullopt;
    auto q = db.prepare(QStringLiteral("SELECT Ano_Destino, Tipo_Destino, Numero_Destino, Serie_Destino FROM Cobros_Pasos WHERE %1 "
                                       "LIMIT 1")
                            .arg(kCobrosClave));
    // (a chain is short; the bound stops a damaged one that loops)
    for (int paso = 0; q && paso < 64; ++paso) {
        if (!q->bind(cobrosClave(doc)) || !q->next())
            return std::nullopt;
        doc = {int(q->integer(0)), q->text(1), q->integer(2), q->text(3)};
        if (doc.Tipo == QLatin1String("Fact"))
            return doc;
    }
    return std::nullopt;
}

bool Mueve(platform::Database& db, const Clave& Antes, const Clave& Ahora)
{
    Clave antes = Antes, ahora = Ahora;
    antes.Tipo = cobrosTitularTipo(antes.Tipo);
    ahora.Tipo = cobrosTitularTipo(ahora.Tipo);
    if (antes.Tipo.isEmpty() || ahora.Tipo.isEmpty() || cobrosIgual(antes, ahora) || !Hay_Registro(db))
        return true;
    const QVariantList valores = cobrosClave(ahora) + cobrosClave(antes);
    return Cobros_Lineas::Mueve(db, antes, ahora)
           && db.execute(QStringLiteral("UPDATE Cobros SET Ano = ?, Tipo = ?, Numero = ?, Serie = ? WHERE %1").arg(kCobrosClave), valores)
           && db.execute(QStringLiteral("UPDATE Cobros_Pasos SET Ano = ?, Tipo = ?, Numero = ?, Serie = ? WHERE %1").arg(kCobrosClave),
                         valores)
           && db.execute(QStringLiteral("UPDATE Cobros_Pasos SET Ano_Destino = ?, Tipo_Destino = ?, Numero_Destino = ?, "
                                        "Serie_Destino = ? WHERE Ano_Destino = ? AND Tipo_Destino = ? AND Numero_Destino = ? "
                                        "AND Serie_Destino = ?"),
                         valores);
}

bool Borra(platform::Database& db, const Clave& Doc)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTitularTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || !Hay_Registro(db))
        return true;
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    const QDate hoy = platform::Clock::today();
    const QString dia = hoy.toString(kCobrosDia);
    // What earlier days recorded is given back today, as one row per part.
    auto q = db.prepare(QStringLiteral("SELECT Clase, Forma, Banco, Cobrado, Efectivo, Vale, SUM(Centimos), MIN(Cliente), "
                                       "SUM(Centimos2) FROM Cobros WHERE %1 AND Fecha < ? GROUP BY Clase, Forma, Banco, Cobrado "
                                       "ORDER BY MIN(rowid)")
                            .arg(kCobrosClave));
    if (!q || !q->bind(cobrosClave(doc) + QVariantList {dia}))
        return false;
    struct Vuelta {
        bool venta;
        Ventas_Dia::Parte p;
        CobrosDos centimos;
        QString cliente;
    };
    std::vector<Vuelta> vueltas;
    while (q->next()) {
        const CobrosDos c {q->integer(6), q->integer(8)};
        if (!c.cero())
            vueltas.push_back({q->integer(0) == 0, Lee_Parte(*q, 1), c, q->text(7)});
    }
    if (q->lastErrorKind() != platform::DbError::None)
        return false;
    q.reset();
    // The days that counted it keep what it held: its lines and rates.
    if (!vueltas.empty() && Es_Venta(doc.Tipo)) {
        if (!cobrosCreaTablas(db))
            return false;
        if (const auto guardado = Ventas_Dia::Lee_Documento(db, doc.Ano, doc.Tipo, doc.Numero, doc.Serie))
            if (!db.execute(QStringLiteral("DELETE FROM Cobros_Borrados WHERE %1").arg(kCobrosClave), cobrosClave(doc))
                || !db.execute(QStringLiteral("INSERT INTO Cobros_Borrados (Ano, Tipo, Numero, Serie, Datos) VALUES (?, ?, ?, ?, ?)"),
                               cobrosClave(doc) + QVariantList {Ventas_Dia::Texto_Documento(*guardado)}))
                return false;
    }
    if (!db.execute(QStringLiteral("DELETE FROM Cobros WHERE %1 AND Fecha >= ?").arg(kCobrosClave), cobrosClave(doc) + QVariantList {dia}))
        return false;
    for (const Vuelta& v : vueltas) {
        CobrosEscribe e(db, hoy, doc, v.cliente, cobrosHora(QString()));
        if (!(v.venta ? e.venta(-v.centimos) : e.parte(v.p, -v.centimos)))
            return false;
    }
    if (!db.execute(QStringLiteral("DELETE FROM Cobros_Pasos WHERE (%1) OR (Ano_Destino = ? AND Tipo_Destino = ? AND "
                                   "Numero_Destino = ? AND Serie_Destino = ?)")
                        .arg(kCobrosClave),
                    cobrosClave(doc) + cobrosClave(doc)))
        return false;
    // Its rows keep the days it was counted on under a key of their own: a new document given the
    // same number (its counter given back) starts a record of its own.
    const QVariant ultima = db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Cobros"));
    if (!ultima.isValid())
        return false;
    const QVariantList retirada {doc.Serie + kMarcaBorrado + QString::number(ultima.toLongLong())};
    if (!Cobros_Lineas::Devuelve(db, doc, hoy, retirada.front().toString()))
        return false;
    if (!db.execute(QStringLiteral("UPDATE Cobros SET Serie = ? WHERE %1").arg(kCobrosClave), retirada + cobrosClave(doc))
        || (db.tableExists(kTablaBorrados)
            && !db.execute(QStringLiteral("UPDATE Cobros_Borrados SET Serie = ? WHERE %1").arg(kCobrosClave), retirada + cobrosClave(doc))))
        return false;
    return t.commit();
}

Ventas_Dia::Parte Lee_Parte(const platform::Query& q, int primera)
{
    return Lee_Parte(q, primera, q.text(primera), q.text(primera + 1));
}

Ventas_Dia::Parte Lee_Parte(const platform::Query& q, int primera, QString forma, QString banco)
{
    Ventas_Dia::Parte p;
    p.Forma = std::move(forma);
    p.Banco = std::move(banco);
    p.Cobrado = q.integer(primera + 2) != 0;
    p.Efectivo = q.integer(primera + 3) != 0;
    p.Vale = q.integer(primera + 4) != 0;
    return p;
}

bool Registra_Entrega(platform::Database& db, int Ano, qint64 Id, const QString& Cliente, const QString& Forma, const QDate& Fecha,
                      qint64 Centimos)
{
    if (Centimos == 0 || !Hay_Registro(db))
        return true;
    Ventas_Dia::Parte p;
    p.Forma = Forma;
    p.Banco = FPago::Devuelve_Banco(db, Forma);
    p.Cobrado = true;
    p.Efectivo = Forma.trimmed().compare(QLatin1String("Efectivo"), Qt::CaseInsensitive) == 0
                 || (!Forma.trimmed().isEmpty() && Forma.trimmed() == Ventas_Dia::Forma_Efectivo(db));
    CobrosEscribe e(db, Fecha, {Ano, kTipoEntrega, Id, QString()}, Cliente, cobrosHora(QString()));
    return e.parte(p, cobrosDos(Centimos));
}

bool Devuelve_Entrega(platform::Database& db, int Ano, qint64 Id, const QString& Cliente, const QString& Forma, const QDate& Fecha,
                      qint64 Centimos)
{
    if (Centimos == 0 || !Hay_Registro(db))
        return true;
    const Clave entrega {Ano, kTipoEntrega, Id, QString()};
    CobrosSuma suma;
    if (!cobrosSuma(db, entrega, suma))
        return false;
    CobrosEscribe e(db, Fecha, entrega, Cliente, cobrosHora(QString()));
    if (!suma.partes.empty()) {
        for (const auto& [lugar, p] : suma.partes)
            if (!e.parte(p, -suma.de(lugar)))
                return false;
        return true;
    }
    // Taken before the record: the days read then counted it in the drawer of the bank it was
    // booked to.
    Ventas_Dia::Parte p;
    p.Forma = Forma;
    p.Banco = FPago::Devuelve_Banco(db, Forma);
    p.Cobrado = true;
    p.Efectivo = true;
    return e.parte(p, -cobrosDos(Centimos));
}

std::optional<qint64> Entregas_No_Efectivo_En_Caja(platform::Database& db, const QDate& Desde, const QDate& Hasta)
{
    if (!Hay_Registro(db))
        return 0;
    auto q = db.prepare(QStringLiteral("SELECT Banco, SUM(%1) FROM Cobros WHERE Tipo = ? AND Efectivo = 0 AND Fecha >= ? AND Fecha < ? "
                                       "GROUP BY Banco")
                            .arg(Columna_Importe()));
    if (!q || !q->bind({kTipoEntrega, Desde.toString(kCobrosDia), Hasta.toString(kCobrosDia)}))
        return std::nullopt;
    qint64 suma = 0;
    while (q->next())
        if (FPago::Es_Banco_Caja(q->text(0).trimmed()))
            suma += q->integer(1);
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return suma;
}

QString Serie_Guardada(const QString& Serie)
{
    const qsizetype marca = Serie.indexOf(kMarcaBorrado);
    return marca < 0 ? Serie : Serie.left(marca);
}

QString Columna_Importe()
{
    return Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("Centimos2") : QStringLiteral("Centimos");
}

bool Hay_Registro(platform::Database& db)
{
    // Kept for the file's layout as it is now (another connection that renames or makes a table
    // changes its version): a missing one is asked again.
    const QVariant version = db.scalar(QStringLiteral("PRAGMA main.schema_version"));
    if (!version.isValid())
        return false;
    const QString hecho = QStringLiteral("Cobros_Registro::Hay_Registro@") + version.toString();
    if (db.keptFact(hecho).value_or(false))
        return true;
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = 'main' AND name = ? "
                                                "COLLATE NOCASE"),
                                 {kTabla});
    const bool hay = v.isValid() && v.toLongLong() > 0;
    if (hay)
        db.keepFact(hecho, true);
    return hay;
}

std::optional<std::vector<Deuda>> Debido(platform::Database& db, const Clave& Doc)
{
    std::vector<Deuda> debido;
    Clave doc = Doc;
    doc.Tipo = cobrosTitularTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || !Hay_Registro(db))
        return debido;
    // What a sale left owed is on the customer of the highest sale under `Doc` holding it now (a
    // quote holds no debt; an invoice made out to another customer took it on), whoever it was
    // recorded for.
    std::vector<int> destinos;
    const auto grupo = cobrosGrupo(db, doc, &destinos);
    if (!grupo)
        return std::nullopt;
    std::vector<int> titular(grupo->size(), -1);
    for (std::size_t i = 0; i < grupo->size(); ++i) {
        const int arriba = destinos[i] == -1 ? -1 : titular[size_t(destinos[i])];
        titular[i] = arriba != -1 ? arriba : cobrosTipo((*grupo)[i].Tipo).isEmpty() ? -1 : int(i);
    }
    QHash<int, std::pair<QString, QString>> clientes;   // each holder's customer (name, code) as stored, by its place
    auto q = db.prepare(QStringLiteral("SELECT Cliente, SUM(%1) FROM Cobros WHERE %2 AND Clase = 1 AND Cobrado = 0 GROUP BY Cliente "
                                       "ORDER BY MIN(rowid)")
                            .arg(Columna_Importe(), kCobrosClave));
    if (!q)
        return std::nullopt;
    for (std::size_t i = 0; i < grupo->size(); ++i) {
        if (!q->bind(cobrosClave((*grupo)[i])))
            return std::nullopt;
        // What the stored balance never held of this sale, spent on what it still owes.
        double fuera = 0;
        if (const Clave& v = (*grupo)[i]; Clientes::Lleva_Deuda(v.Tipo)) {
            const auto alias = Cierres::Alias_Ano(db, v.Ano);
            if (!alias)
                return std::nullopt;
            if (!alias->isEmpty()) {
                const auto suyo = Clientes::Lee_Fuera(db, *alias, QStringLiteral("Gral") + v.Tipo, v.Numero, Serie_Guardada(v.Serie));
                if (!suyo)
                    return std::nullopt;
                fuera = *suyo;
            }
        }
        while (q->next()) {
            QString cliente = q->text(0);
            QString codigo;
            if (const int t = titular[i]; t != -1) {
                if (!clientes.contains(t)) {
                    const auto g = cobrosGuardado(db, (*grupo)[size_t(t)]);
                    clientes.insert(t, g ? std::pair(g->cliente, g->codCli) : std::pair<QString, QString>());
                }
                // (one no longer stored keeps the customer it was recorded for)
                if (const auto& suyo = clientes.value(t); !suyo.first.isEmpty()) {
                    cliente = suyo.first;
                    codigo = suyo.second;
                }
            }
            const auto mismo = std::find_if(debido.begin(), debido.end(),
                                            [&](const Deuda& x) { return x.Cliente == cliente && x.Codigo == codigo; });
            const double parte = Clientes::Fuera_Tras(fuera, double(q->integer(1)) / 100);
            fuera = Monedas::Redondea_Decimales(fuera - parte, 2);
            if (mismo == debido.end()) {
                debido.push_back({cliente, codigo, q->integer(1), parte});
            } else {
                mismo->Centimos += q->integer(1);
                mismo->Fuera = Monedas::Redondea_Decimales(mismo->Fuera + parte, 2);
            }
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    std::erase_if(debido, [](const Deuda& x) { return x.Centimos == 0; });
    return debido;
}

} // namespace Cobros_Registro
