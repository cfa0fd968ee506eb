#include "sales/Cobros_Registro.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "dialogs/Monedas.h"
#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"

namespace Cobros_Registro {

namespace {

const QString kCobrosDia = QStringLiteral("yyyyMMdd");
const QString kCobrosClave = QStringLiteral("Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ?");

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

// A sale's type, or a quote: a sale passed into a quote waits there for the document that
// sells it, holding no money of its own.
QString cobrosTitularTipo(const QString& tipo)
{
    if (tipo.compare(QLatin1String("Pres"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Pres");
    return cobrosTipo(tipo);
}

// A payment part's place in the sums: method, bank, collected.
QString cobrosLugar(const Ventas_Dia::Parte& p)
{
    return p.Forma + u'\x1f' + p.Banco + u'\x1f' + (p.Cobrado ? u'1' : u'0');
}

// What a sale recorded so far: its payable and its parts by place, in the order first met.
// An amount in both currencies, in cents of each, as the documents store them.
struct CobrosDos {
    qint64 uno = 0, dos = 0;
    bool cero() const { return uno == 0 && dos == 0; }
    CobrosDos operator-(const CobrosDos& o) const { return {uno - o.uno, dos - o.dos}; }
    CobrosDos operator-() const { return {-uno, -dos}; }
    CobrosDos& operator+=(const CobrosDos& o)
    {
        uno += o.uno;
        dos += o.dos;
        return *this;
    }
};

// An amount of the active currency in both, each rounded to its own decimals at today's factor,
// as a save stores a document's two totals.
CobrosDos cobrosDos(qint64 centimos)
{
    if (centimos == 0)
        return {};
    const bool primera = Basico::Moneda_Activa != QLatin1String("2");
    const auto [uno, dos] = Monedas::Importes_Dos_Monedas(double(centimos) / 100.0, primera);
    return {primera ? centimos : std::llround(uno * 100.0), primera ? std::llround(dos * 100.0) : centimos};
}

struct CobrosSuma {
    qint64 venta = 0;
    qint64 venta2 = 0;
    std::vector<std::pair<QString, Ventas_Dia::Parte>> partes;
    QHash<QString, qint64> dos;   // each part's amount in currency 2, by place
    CobrosDos deVenta() const { return {venta, venta2}; }
    CobrosDos de(const QString& lugar) const
    {
        for (const auto& [l, q] : partes)
            if (l == lugar)
                return {q.Centimos, dos.value(lugar)};
        return {};
    }
    Ventas_Dia::Parte& parte(const Ventas_Dia::Parte& p)
    {
        const QString lugar = cobrosLugar(p);
        for (auto& [l, q] : partes)
            if (l == lugar)
                return q;
        Ventas_Dia::Parte nueva = p;
        nueva.Centimos = 0;
        return partes.emplace_back(lugar, nueva).second;
    }
};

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

// The document and every one passed into it, at any depth.
std::optional<std::vector<Clave>> cobrosGrupo(platform::Database& db, const Clave& d)
{
    std::vector<Clave> grupo {d};
    auto q = db.prepare(QStringLiteral("SELECT Ano, Tipo, Numero, Serie FROM Cobros_Pasos WHERE Ano_Destino = ? AND "
                                       "Tipo_Destino = ? AND Numero_Destino = ? AND Serie_Destino = ?"));
    if (!q)
        return std::nullopt;
    for (std::size_t i = 0; i < grupo.size() && grupo.size() < 100000; ++i) {
        if (!q->bind(cobrosClave(grupo[i])))
            return std::nullopt;
        while (q->next()) {
            const Clave c {int(q->integer(0)), q->text(1), q->integer(2), q->text(3)};
            if (std::none_of(grupo.begin(), grupo.end(), [&c](const Clave& g) { return cobrosIgual(g, c); }))
                grupo.push_back(c);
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

class CobrosEscribe {
public:
    CobrosEscribe(platform::Database& db, const QDate& dia, const Clave& doc, const QString& cliente, const QString& hora)
        : m_dia(dia.toString(kCobrosDia)), m_doc(doc), m_cliente(cliente), m_hora(hora)
    {
        m_q = db.prepare(QStringLiteral("INSERT INTO Cobros (Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, "
                                        "Cobrado, Efectivo, Vale, Centimos, Centimos2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?)"));
    }
    bool venta(const CobrosDos& c)
    {
        return c.cero()
               || (m_q && m_q->exec({m_dia, m_hora, m_doc.Ano, m_doc.Tipo, m_doc.Numero, m_doc.Serie, m_cliente, QString(),
                                      QString(), 0, 0, 0, 0, c.uno, c.dos}));
    }
    bool parte(const Ventas_Dia::Parte& p, const CobrosDos& c)
    {
        return c.cero()
               || (m_q && m_q->exec({m_dia, m_hora, m_doc.Ano, m_doc.Tipo, m_doc.Numero, m_doc.Serie, m_cliente, p.Forma, p.Banco, 1,
                                      p.Cobrado ? 1 : 0, p.Efectivo ? 1 : 0, p.Vale ? 1 : 0, c.uno, c.dos}));
    }

private:
    std::unique_ptr<platform::Query> m_q;
    QString m_dia;
    Clave m_doc;
    QString m_cliente;
    QString m_hora;
};


QString cobrosHora(const QString& hora)
{
    return hora.isEmpty() ? platform::Clock::now().toString(QStringLiteral("hh:mm")) : hora;
}

bool cobrosTiene(platform::Database& db, const Clave& c)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT 1 FROM Cobros WHERE %1 LIMIT 1").arg(kCobrosClave), cobrosClave(c));
    return v.isValid();
}

} // namespace

bool Es_Venta(const QString& Tipo)
{
    return !cobrosTipo(Tipo).isEmpty();
}

bool Lleva_Ventas(const QString& Tipo)
{
    return !cobrosTitularTipo(Tipo).isEmpty();
}

std::vector<Ventas_Dia::Parte> Pagos(platform::Database& db, const QString& Tipo, const QString& Pago,
                                     const std::vector<std::pair<QString, double>>& Huecos, double A_Pagar)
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
    return Ventas_Dia::Reparte_Pagos(Pago, huecos, Ventas_Dia::Centimos(A_Pagar).value_or(0), banco, nullptr,
                                     Ventas_Dia::Forma_Efectivo(db), cobrosTipo(Tipo).isEmpty() ? Tipo : cobrosTipo(Tipo));
}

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
    const bool propias = cobrosTiene(db, doc)
                         || db.scalar(QStringLiteral("SELECT 1 FROM Cobros_Pasos WHERE Ano_Destino = ? AND Tipo_Destino = ? AND "
                                                     "Numero_Destino = ? AND Serie_Destino = ? LIMIT 1"),
                                      cobrosClave(doc))
                                .isValid();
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
        if ((suya->venta < 0 && v.Centimos > 0) || (suya->venta > 0 && v.Centimos < 0))
            continue;
        ++tomadas;
        if (!db.execute(QStringLiteral("DELETE FROM Cobros_Pasos WHERE %1").arg(kCobrosClave), cobrosClave(o))
            || !db.execute(QStringLiteral("INSERT INTO Cobros_Pasos (Ano, Tipo, Numero, Serie, Ano_Destino, Tipo_Destino, "
                                          "Numero_Destino, Serie_Destino) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           cobrosClave(o) + cobrosClave(doc)))
            return false;
    }
    // A quote only holds what was passed into it: its own amounts are no sale yet.
    if (soloTitular)
        return t.commit();
    if (propias && v.Fecha_Antes && v.Fecha.isValid() && *v.Fecha_Antes != v.Fecha
        && !db.execute(QStringLiteral("UPDATE Cobros SET Fecha = ? WHERE %1 AND Fecha = ?").arg(kCobrosClave),
                       QVariantList {v.Fecha.toString(kCobrosDia)} + cobrosClave(doc) + QVariantList {v.Fecha_Antes->toString(kCobrosDia)}))
        return false;
    const auto suma = cobrosSumaGrupo(db, doc);
    if (!suma)
        return false;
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

bool Siembra(platform::Database& db, const Clave& Doc)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || doc.Numero < 1 || !Hay_Registro(db) || cobrosTiene(db, doc))
        return true;
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    const QVariant pasos = db.scalar(QStringLiteral("SELECT 1 FROM Cobros_Pasos WHERE (%1) OR (Ano_Destino = ? AND Tipo_Destino = ? "
                                                    "AND Numero_Destino = ? AND Serie_Destino = ?) LIMIT 1")
                                         .arg(kCobrosClave),
                                     cobrosClave(doc) + cobrosClave(doc));
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    if (pasos.isValid())
        return true;
    // Its day as stored.
    const auto alias = Cierres::Alias_Ano(db, doc.Ano);
    if (!alias)
        return false;
    if (alias->isEmpty())
        return true;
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

std::optional<std::vector<Ventas_Dia::Parte>> Tomado(platform::Database& db, const std::vector<Clave>& Docs)
{
    CobrosSuma s;
    if (!Hay_Registro(db))
        return std::vector<Ventas_Dia::Parte>();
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

bool Mueve(platform::Database& db, const Clave& Antes, const Clave& Ahora)
{
    Clave antes = Antes, ahora = Ahora;
    antes.Tipo = cobrosTitularTipo(antes.Tipo);
    ahora.Tipo = cobrosTitularTipo(ahora.Tipo);
    if (antes.Tipo.isEmpty() || ahora.Tipo.isEmpty() || cobrosIgual(antes, ahora) || !Hay_Registro(db))
        return true;
    const QVariantList valores = cobrosClave(ahora) + cobrosClave(antes);
    return db.execute(QStringLiteral("UPDATE Cobros SET Ano = ?, Tipo = ?, Numero = ?, Serie = ? WHERE %1").arg(kCobrosClave), valores)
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
        if (!db.tableExists(kTablaBorrados) && !Basico::creaTabla(db, Esquema::Ventas_Actual(), kTablaBorrados))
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
    return t.commit();
}

Ventas_Dia::Parte Lee_Parte(const platform::Query& q, int primera)
{
    Ventas_Dia::Parte p;
    p.Forma = q.text(primera);
    p.Banco = q.text(primera + 1);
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

QString Columna_Importe()
{
    return Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("Centimos2") : QStringLiteral("Centimos");
}

bool Hay_Registro(platform::Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = 'main' AND name = ? "
                                                "COLLATE NOCASE"),
                                 {kTabla});
    return v.isValid() && v.toLongLong() > 0;
}

bool Lee(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
         const std::function<void(const Fila&)>& cada)
{
    QString sql = QStringLiteral("SELECT Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, Cobrado, Efectivo, Vale, "
                                 "%1 FROM Cobros WHERE Fecha >= ? AND Fecha < ? AND Tipo <> '%2'")
                      .arg(Columna_Importe(), kTipoEntrega);
    QVariantList valores {Desde.toString(kCobrosDia), Hasta.toString(kCobrosDia)};
    if (Serie) {
        sql += QStringLiteral(" AND Serie = ?");
        valores << *Serie;
    }
    auto q = db.prepare(sql + QStringLiteral(" ORDER BY rowid"));
    if (!q || !q->bind(valores))
        return false;
    QString fechaLeida;
    Fila f;
    while (q->next()) {
        if (q->text(0) != fechaLeida) {
            fechaLeida = q->text(0);
            f.Fecha = QDate::fromString(fechaLeida, kCobrosDia);
        }
        f.Hora = q->text(1);
        f.Doc = {int(q->integer(2)), q->text(3), q->integer(4), q->text(5)};
        f.Cliente = q->text(6);
        f.Venta = q->integer(9) == 0;
        f.Parte = {};
        if (!f.Venta) {
            f.Parte.Forma = q->text(7);
            f.Parte.Banco = q->text(8);
            f.Parte.Cobrado = q->integer(10) != 0;
            f.Parte.Efectivo = q->integer(11) != 0;
            f.Parte.Vale = q->integer(12) != 0;
        }
        f.Centimos = q->integer(13);
        f.Parte.Centimos = f.Centimos;
        cada(f);
    }
    return q->lastErrorKind() == platform::DbError::None;
}

namespace {

// The links of the sources of one yearly file to the documents that carry their sale.
bool cobrosSiembraPasos(platform::Database& db, const QString& alias, int ano)
{
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb")}) {
        const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ? "
                                                      "COLLATE NOCASE"),
                                       {alias, QStringLiteral("Gral") + tipo});
        if (hay.toLongLong() == 0)
            continue;
        auto q = db.prepare(QStringLiteral("SELECT Numero, Serie, Envio FROM %1.Gral%2 WHERE Envio > ''").arg(alias, tipo));
        if (!q || !q->bind({}))
            return false;
        while (q->next()) {
            const Universal::Enlace e = Universal::Lee_Enlace(q->text(2));
            if (!e.Pasado() || !Ventas_Dia::Lleva(tipo, e.Tipo))
                continue;
            const QString destino = cobrosTipo(e.Tipo);
            const QString serie = e.Serie.isEmpty() ? q->text(1) : e.Serie;
            // The document it names in the source's year, else the next one.
            int anoDestino = ano;
            for (int a : {ano, ano + 1}) {
                const auto otro = Cierres::Alias_Ano(db, a);
                if (!otro || otro->isEmpty())
                    continue;
                const QVariant v = db.scalar(QStringLiteral("SELECT 1 FROM %1.Gral%2 WHERE Numero = ? AND Serie = ? LIMIT 1")
                                                 .arg(*otro, destino),
                                             {*e.Numero, serie});
                if (v.isValid()) {
                    anoDestino = a;
                    break;
                }
            }
            if (!db.execute(QStringLiteral("INSERT INTO Cobros_Pasos (Ano, Tipo, Numero, Serie, Ano_Destino, Tipo_Destino, "
                                           "Numero_Destino, Serie_Destino) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {ano, tipo, q->integer(0), q->text(1), anoDestino, destino, *e.Numero, serie}))
                return false;
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    return true;
}

} // namespace

// A record written before it kept both currencies gets the second one, converted at the factor
// those days were read with; and the table of what deleted sales held.
bool cobrosAseguraDos(platform::Database& db)
{
    for (const QString& tabla : {kTablaBorrados, QStringLiteral("Vales_Canjes")})
        if (!db.tableExists(tabla) && !Basico::creaTabla(db, Esquema::Ventas_Actual(), tabla))
            return false;
    const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Cobros') WHERE name = 'Centimos2'"));
    if (!hay.isValid())
        return false;
    if (hay.toLongLong() > 0)
        return true;
    platform::Transaction t(db);
    if (!t.ok() || !db.execute(QStringLiteral("ALTER TABLE Cobros ADD COLUMN Centimos2 INTEGER")))
        return false;
    auto lee = db.prepare(QStringLiteral("SELECT rowid, Centimos FROM Cobros"));
    auto pon = db.prepare(QStringLiteral("UPDATE Cobros SET Centimos2 = ? WHERE rowid = ?"));
    if (!lee || !pon || !lee->bind({}))
        return false;
    std::vector<std::pair<qint64, qint64>> filas;
    while (lee->next())
        filas.emplace_back(lee->integer(0), lee->integer(1));
    if (lee->lastErrorKind() != platform::DbError::None)
        return false;
    for (const auto& [fila, centimos] : filas) {
        const qint64 dos = centimos == 0 ? 0 : std::llround(Monedas::Importes_Dos_Monedas(double(centimos) / 100.0, true).second * 100.0);
        if (!pon->exec({dos, fila}))
            return false;
    }
    return t.commit();
}

bool Actualiza_Registro(platform::Database& db)
{
    if (Hay_Registro(db))
        return cobrosAseguraDos(db);
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    for (const QString& tabla : {kTabla, kTablaPasos, kTablaBorrados, QStringLiteral("Vales_Canjes")})
        if (!db.tableExists(tabla) && !Basico::creaTabla(db, Esquema::Ventas_Actual(), tabla))
            return false;
    // Every stored sale as the days read it before the record.
    const QList<int> anos = Basico::Anos_Con_Base(1, 9999);
    for (int ano : anos) {
        Ventas_Dia::Opciones o;
        o.Totales = false;
        o.Cliente = true;
        o.Hora = true;
        o.Vendedor = false;
        bool ok = true;
        o.Cada = [&db, &ok](const Ventas_Dia::Documento& d) {
            if (!ok || !d.Fecha.isValid())
                return;
            CobrosEscribe e(db, d.Fecha, {d.Ano, d.Tipo, d.Numero, d.Serie}, d.Cliente, d.Hora);
            ok = e.venta(cobrosDos(d.A_Pagar));
            for (const Ventas_Dia::Parte& p : d.Pagos)
                ok = ok && e.parte(p, cobrosDos(p.Centimos));
        };
        Ventas_Dia::Lee_Guardados(db, QDate(ano, 1, 1), QDate(ano + 1, 1, 1), std::nullopt, o);
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!ok || (alias && !alias->isEmpty() && !cobrosSiembraPasos(db, *alias, ano)))
            return false;
    }
    Esquema::Indices indices;
    for (const Esquema::Indice& i : Esquema::Indices_Ventas())
        if (i.tabla.startsWith(kTabla))
            indices.append(i);
    if (!Esquema::Crea_Indices(db, indices))
        return false;
    return t.commit();
}

void Actualiza_Registro()
{
    auto db = Basico::abreVentas();
    if (db)
        Actualiza_Registro(*db);
}

} // namespace Cobros_Registro
