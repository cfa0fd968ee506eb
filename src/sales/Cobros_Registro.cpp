#include "sales/Cobros_Registro.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <numeric>
#include <cstdlib>

#include "dialogs/Monedas.h"
#include "dialogs/Monedas_Fichero.h"
#include "foundation/actualizacion.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/notas_ventas.h"
#include "foundation/rutas.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Cobros_Lineas.h"
#include "sales/Documento_Enviado.h"
#include "sales/Movimientos.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Vales_Canje.h"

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

// The record's tables a file lacks (an older record gets the later ones).
bool cobrosCreaTablas(platform::Database& db)
{
    for (const QString& tabla : {kTabla, kTablaPasos, kTablaBorrados, Cobros_Lineas::kTabla, Vales::kTablaCanjes})
        if (!db.tableExists(tabla) && !Basico::creaTabla(db, Esquema::Ventas_Actual(), tabla))
            return false;
    return true;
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

// The document and every one passed into it, at any depth; into `destinos`, the place in the
// group of the one each was passed into (-1 for the document).
std::optional<std::vector<Clave>> cobrosGrupo(platform::Database& db, const Clave& d, std::vector<int>* destinos = nullptr)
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

namespace {

bool cobrosSiembra(platform::Database& db, const Clave& Doc)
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

} // namespace

bool Registra_Lineas(platform::Database& db, const Clave& Doc, const std::optional<QDate>& Fecha_Antes, const QDate& Fecha)
{
    Clave doc = Doc;
    doc.Tipo = cobrosTipo(doc.Tipo);
    if (doc.Tipo.isEmpty() || !Hay_Registro(db))
        return true;
    // A new one is followed from now on, so that whatever changes it later (also a program that
    // knows nothing of the record) is told from what it held; a change of a stored one is of today.
    if (!Fecha_Antes)
        return Cobros_Lineas::Completa(db, doc);
    return Cobros_Lineas::Anota(db, doc, platform::Clock::today(), Fecha_Antes, Fecha);
}

bool Siembra(platform::Database& db, const Clave& Doc)
{
    // (and the lines it holds, which the save's changes are told from)
    return cobrosSiembra(db, Doc) && Cobros_Lineas::Completa(db, {Doc.Ano, cobrosTipo(Doc.Tipo), Doc.Numero, Doc.Serie});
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
    // Once there it stays for the connection (a table made by another till meanwhile is found at
    // the next call: a missing one is asked again).
    static const QString hecho = QStringLiteral("Cobros_Registro::Hay_Registro");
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

namespace {

// Whether the yearly file under `alias` has the header table of `tipo`.
bool cobrosTieneCabeceras(platform::Database& db, const QString& alias, const QString& tipo)
{
    const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ? COLLATE NOCASE"),
                                   {alias, QStringLiteral("Gral") + tipo});
    return hay.toLongLong() > 0;
}

// The links of the sources of one yearly file to the sale documents they were passed into: every
// one (also a ticket passed into a delivery note, which the days read before counted on its own),
// each naming a document of its own year first, then of the next (a link stored without a year).
bool cobrosSiembraPasos(platform::Database& db, const QString& alias, int ano)
{
    // The date of a document in a year (nullopt: not there), each looked up once.
    QHash<QString, std::optional<QDate>> fechas;
    const auto fecha = [&db, &fechas](int a, const QString& tipo, qint64 numero, const QString& serie) -> std::optional<QDate> {
        const QString clave = QString::number(a) + u'\x1f' + tipo + u'\x1f' + QString::number(numero) + u'\x1f' + serie;
        if (const auto it = fechas.constFind(clave); it != fechas.cend())
            return *it;
        std::optional<QDate> f;
        const auto otro = Cierres::Alias_Ano(db, a);
        if (otro && !otro->isEmpty()) {
            auto q = db.prepare(QStringLiteral("SELECT Fecha FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                    .arg(*otro, tipo));
            if (q && q->bind({numero, serie}) && q->next())
                f = platform::dateFromDb(q->value(0)).date();
        }
        fechas.insert(clave, f);
        return f;
    };
    // The sign of a stored document's payable (0 when not there).
    const auto signo = [&db](int a, const QString& tipo, qint64 numero, const QString& serie) {
        const auto otro = Cierres::Alias_Ano(db, a);
        if (!otro || otro->isEmpty())
            return 0;
        const QVariant t = db.scalar(QStringLiteral("SELECT TotalMon1 FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                         .arg(*otro, tipo),
                                     {numero, serie});
        const double x = t.toDouble();
        return x > 0 ? 1 : x < 0 ? -1 : 0;
    };
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, alias, tipo))
            continue;
        auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Envio, Fecha, TotalMon1 FROM %1.Gral%2 WHERE Envio > ''")
                                .arg(alias, tipo));
        if (!q || !q->bind({}))
            return false;
        struct Paso {
            qint64 numero;
            QString serie;
            Universal::Enlace e;
            QDate fecha;
            int signo;
        };
        std::vector<Paso> pasos;
        while (q->next()) {
            Universal::Enlace e = Universal::Lee_Enlace(q->text(2));
            const double total = q->number(4);
            if (e.Pasado() && !cobrosTipo(e.Tipo).isEmpty())
                pasos.push_back({q->integer(0), q->text(1), std::move(e), platform::dateFromDb(q->value(3)).date(),
                                 total > 0 ? 1 : total < 0 ? -1 : 0});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
        q.reset();
        for (const Paso& p : pasos) {
            const QString destino = cobrosTipo(p.e.Tipo);
            // A link without a series: the unnamed series, else the source's own.
            QString serie = p.e.Serie;
            if (serie.isEmpty() && !p.serie.isEmpty() && !fecha(ano, destino, *p.e.Numero, QString())
                && !fecha(ano + 1, destino, *p.e.Numero, QString()))
                serie = p.serie;
            const int anoDestino = p.e.Ano_Destino(ano, p.fecha, [&](int a) { return fecha(a, destino, *p.e.Numero, serie); });
            if (!fecha(anoDestino, destino, *p.e.Numero, serie))
                continue;
            // A credit note (made into its source's own type) leaves its source a sale of its own;
            // so does any sale whose document made one of the other sign, as a save leaves it.
            if (tipo == destino)
                continue;
            if (p.signo * signo(anoDestino, destino, *p.e.Numero, serie) < 0)
                continue;
            if (!db.execute(QStringLiteral("INSERT INTO Cobros_Pasos (Ano, Tipo, Numero, Serie, Ano_Destino, Tipo_Destino, "
                                           "Numero_Destino, Serie_Destino) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {ano, tipo, p.numero, p.serie, anoDestino, destino, *p.e.Numero, serie}))
                return false;
        }
    }
    return true;
}

// A document the days counted and whose sources they counted too (a ticket passed into a
// delivery note, an invoice passed into a ticket) records only what it adds to them, as a save
// passing them on does: its payable less theirs, and its payment less theirs when it was taken
// (else the difference owed).
bool cobrosSoloLoQueAnade(platform::Database& db)
{
    auto q = db.prepare(QStringLiteral(
        "SELECT DISTINCT p.Ano_Destino, p.Tipo_Destino, p.Numero_Destino, p.Serie_Destino FROM Cobros_Pasos p WHERE EXISTS (SELECT 1 "
        "FROM Cobros c WHERE c.Ano = p.Ano_Destino AND c.Tipo = p.Tipo_Destino AND c.Numero = p.Numero_Destino AND c.Serie = "
        "p.Serie_Destino AND c.Centimos <> 0) AND (EXISTS (SELECT 1 FROM Cobros c WHERE c.Ano = p.Ano AND c.Tipo = p.Tipo AND "
        "c.Numero = p.Numero AND c.Serie = p.Serie AND c.Centimos <> 0) OR EXISTS (SELECT 1 FROM Cobros_Pasos q WHERE q.Ano_Destino "
        "= p.Ano AND q.Tipo_Destino = p.Tipo AND q.Numero_Destino = p.Numero AND q.Serie_Destino = p.Serie))"));
    if (!q || !q->bind({}))
        return false;
    std::vector<Clave> destinos;
    while (q->next())
        destinos.push_back({int(q->integer(0)), q->text(1), q->integer(2), q->text(3)});
    if (q->lastErrorKind() != platform::DbError::None)
        return false;
    q.reset();
    for (const Clave& d : destinos) {
        CobrosSuma propia;
        const auto grupo = cobrosSumaGrupo(db, d);
        if (!grupo || !cobrosSuma(db, d, propia))
            return false;
        const CobrosDos suyas = grupo->deVenta() - propia.deVenta();
        if (suyas.cero())
            continue;
        auto f = db.prepare(QStringLiteral("SELECT Fecha, Hora, Cliente FROM Cobros WHERE %1 ORDER BY rowid LIMIT 1").arg(kCobrosClave));
        if (!f || !f->bind(cobrosClave(d)) || !f->next())
            return false;
        const QString dia = f->text(0), hora = f->text(1), cliente = f->text(2);
        f.reset();
        CobrosEscribe e(db, QDate::fromString(dia, kCobrosDia), d, cliente, hora);
        if (!e.venta(-suyas))
            return false;
        const bool tomado = std::any_of(propia.partes.begin(), propia.partes.end(),
                                        [](const auto& p) { return p.second.Cobrado && p.second.Centimos != 0; });
        if (tomado) {
            // Its payment less theirs, by method, bank and state.
            for (const auto& [lugar, p] : grupo->partes)
                if (!e.parte(p, -(grupo->de(lugar) - propia.de(lugar))))
                    return false;
            continue;
        }
        Ventas_Dia::Parte p;
        p.Forma = Ventas_Dia::kCuentaPendiente;
        p.Banco = FPago::Devuelve_Banco(db, p.Forma);
        p.Cobrado = false;
        for (const auto& [l, x] : propia.partes)
            if (!x.Cobrado) {
                p = x;
                break;
            }
        if (!e.parte(p, -suyas))
            return false;
    }
    return true;
}

// A sale the days counted in the document it was passed into, as stored.
struct CobrosLlevado {
    Clave doc;
    QDate fecha;
    QString cliente, hora;
    CobrosDos venta;
    // (most sales have one part: kept in place)
    QVarLengthArray<std::pair<Ventas_Dia::Parte, CobrosDos>, 1> partes;
};

// Whether a sale read has any amount to write (else it writes no row).
bool cobrosConImporte(const CobrosLlevado& c)
{
    return !c.venta.cero() || std::any_of(c.partes.begin(), c.partes.end(), [](const auto& p) { return !p.second.cero(); });
}

// Each carried sale becomes its own document's on its own day, and the document it went into
// gives it back there (it keeps what the days counted of it on its own day): each day reads as
// before, the sale is its own document's (as a save passing it on leaves it), and deleting the
// one it went into later gives back only what that one added. `escritos` counts, by year, the
// carried documents that got rows of their own; `cada` is told after each one.
bool cobrosLlevados(platform::Database& db, const std::vector<CobrosLlevado>& llevados, QHash<int, qint64>& escritos,
                    const std::function<void()>& cada)
{
    auto destino = db.prepare(QStringLiteral("SELECT Ano_Destino, Tipo_Destino, Numero_Destino, Serie_Destino FROM Cobros_Pasos "
                                             "WHERE %1 LIMIT 1")
                                  .arg(kCobrosClave));
    if (!destino)
        return false;
    for (const CobrosLlevado& l : llevados) {
        cada();
        if (!destino->bind(cobrosClave(l.doc)) || !destino->next())
            continue;
        const Clave d {int(destino->integer(0)), destino->text(1), destino->integer(2), destino->text(3)};
        CobrosEscribe suya(db, l.fecha, l.doc, l.cliente, l.hora);
        CobrosEscribe vuelta(db, l.fecha, d, l.cliente, l.hora);
        if (!suya.venta(l.venta) || !vuelta.venta(-l.venta))
            return false;
        for (const auto& [p, c] : l.partes)
            if (!suya.parte(p, c) || !vuelta.parte(p, -c))
                return false;
        if (cobrosConImporte(l))
            ++escritos[l.doc.Ano];
    }
    return true;
}

// Every stored sale document of a yearly file the record does not know yet gets a row of its
// own of nothing, on its stored day: the record knows it, so what a save does to it later lands
// on the day of the save.
bool cobrosPresencias(platform::Database& db, const QString& alias, int ano)
{
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, alias, tipo))
            continue;
        if (!db.execute(QStringLiteral("INSERT INTO Cobros (Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, Cobrado, "
                                       "Efectivo, Vale, Centimos, Centimos2) SELECT COALESCE(strftime('%Y%m%d', substr(g.Fecha, 1, 10)), ''), "
                                       "COALESCE(g.Hora, ''), ?, ?, g.Numero, COALESCE(g.Serie, ''), COALESCE(g.Cliente, ''), '', '', 0, 0, "
                                       "0, 0, 0, 0 FROM %1.Gral%2 g WHERE g.Numero IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Cobros c WHERE "
                                       "c.Ano = ? AND c.Tipo = ? AND c.Numero = g.Numero AND c.Serie = COALESCE(g.Serie, ''))")
                            .arg(alias, tipo),
                        {ano, tipo, ano, tipo}))
            return false;
    }
    return true;
}

// The shop's currencies as its own settings file holds them, whatever the caller loaded: the
// stored documents' days were read in its active one.
struct CobrosMonedas {
    bool segunda = false;
    double cambio = 0;
    bool leidas = false;   // the settings file read
    // An amount of the active currency in both at the file's factor (for what no document's
    // two totals tell).
    CobrosDos alCambio(qint64 centimos) const
    {
        if (centimos == 0)
            return {};
        const auto [uno, dos] = Monedas::Importes_Dos_Monedas(double(centimos) / 100.0, !segunda, cambio);
        return {segunda ? std::llround(uno * 100.0) : centimos, segunda ? centimos : std::llround(dos * 100.0)};
    }
};

CobrosMonedas cobrosMonedasTienda()
{
    CobrosMonedas m;
    if (const auto v = Monedas::Lee_Valores()) {
        m.segunda = v->Activa == QLatin1String("2");
        m.cambio = v->Cambio;
        m.leidas = true;
    }
    return m;
}

// The active currency the stored documents are read in, and its factor, while the guard lives.
class CobrosMonedaLeida {
public:
    explicit CobrosMonedaLeida(const CobrosMonedas& m)
        : m_antes(Basico::Moneda_Activa), m_cambioAntes(Basico::Cambio_Monedas)
    {
        Basico::Moneda_Activa = m.segunda ? QStringLiteral("2") : QStringLiteral("1");
        if (m.leidas)
            Basico::Cambio_Monedas = m.cambio;
    }
    ~CobrosMonedaLeida()
    {
        Basico::Moneda_Activa = m_antes;
        Basico::Cambio_Monedas = m_cambioAntes;
    }
    CobrosMonedaLeida(const CobrosMonedaLeida&) = delete;
    CobrosMonedaLeida& operator=(const CobrosMonedaLeida&) = delete;

private:
    QString m_antes;
    double m_cambioAntes = 0;
};

// The rows of many documents of the record, through one statement prepared once, each value
// bound only when it differs from the one bound before (consecutive rows share most of theirs);
// the rows as CobrosEscribe writes one document's.
class CobrosFilas {
public:
    explicit CobrosFilas(platform::Database& db)
        : m_q(db.prepare(QStringLiteral("INSERT INTO Cobros (Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, "
                                        "Cobrado, Efectivo, Vale, Centimos, Centimos2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?)")))
    {
    }
    bool documento(const CobrosLlevado& c)
    {
        if (!m_q)
            return false;
        if (!cobrosConImporte(c))
            return true;
        if (c.fecha != m_fecha) {
            m_fecha = c.fecha;
            m_dia = c.fecha.toString(kCobrosDia);
        }
        if (!texto(0, m_dia) || !texto(1, c.hora) || !numero(2, c.doc.Ano) || !texto(3, c.doc.Tipo) || !numero(4, c.doc.Numero)
            || !texto(5, c.doc.Serie) || !texto(6, c.cliente))
            return false;
        if (!c.venta.cero() && !fila(QString(), QString(), 0, false, false, false, c.venta))
            return false;
        for (const auto& [p, dos] : c.partes)
            if (!dos.cero() && !fila(p.Forma, p.Banco, 1, p.Cobrado, p.Efectivo, p.Vale, dos))
                return false;
        return true;
    }

private:
    bool fila(const QString& forma, const QString& banco, int clase, bool cobrado, bool efectivo, bool vale, const CobrosDos& c)
    {
        return texto(7, forma) && texto(8, banco) && numero(9, clase) && numero(10, cobrado ? 1 : 0) && numero(11, efectivo ? 1 : 0)
               && numero(12, vale ? 1 : 0) && numero(13, c.uno) && numero(14, c.dos) && m_q->exec();
    }
    bool texto(int i, const QString& v)
    {
        if (m_puesto[i] && m_textos[i] == v)
            return true;
        m_puesto[i] = true;
        m_textos[i] = v;
        return m_q->bindValue(i, v) || (m_puesto[i] = false);
    }
    bool numero(int i, qint64 v)
    {
        if (m_puesto[i] && m_numeros[i] == v)
            return true;
        m_puesto[i] = true;
        m_numeros[i] = v;
        return m_q->bindValue(i, v) || (m_puesto[i] = false);
    }
    std::unique_ptr<platform::Query> m_q;
    std::array<bool, 15> m_puesto {};
    std::array<QString, 15> m_textos;
    std::array<qint64, 15> m_numeros {};
    QDate m_fecha;
    QString m_dia;
};

// The two totals each sale document of a yearly file stores (TotalMon1, TotalMon2), in cents, by
// type, number and series.
using CobrosTotales = QHash<QString, CobrosDos>;

QString cobrosClaveTotales(const QString& tipo, qint64 numero, const QString& serie)
{
    return tipo + u'\x1f' + QString::number(numero) + u'\x1f' + serie;
}

bool cobrosLeeTotales(platform::Database& db, const QString& alias, CobrosTotales& totales)
{
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, alias, tipo))
            continue;
        auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), TotalMon1, TotalMon2 FROM %1.Gral%2").arg(alias, tipo));
        if (!q || !q->bind({}))
            return false;
        while (q->next()) {
            const auto uno = Ventas_Dia::Centimos(q->number(2)), dos = Ventas_Dia::Centimos(q->number(3));
            if (uno && dos)
                totales.insert(cobrosClaveTotales(tipo, q->integer(0), q->text(1)), {*uno, *dos});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    return true;
}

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

// The yearly file under `alias` made to note them (what is there already stays).
bool cobrosVigila(platform::Database& db, const QString& alias)
{
    return Notas_Ventas::Crea(db, alias);
}

// A document's amounts of the active currency in both as the document stores its two totals: the
// payable is its other total, each part its share of it (the shares rounded so that they add up
// to it). A document whose totals do not tell (none stored, or 0) is taken at the file's factor.
class CobrosEnDos {
public:
    CobrosEnDos(const CobrosMonedas& m, qint64 activa, const CobrosDos* totales)
        : m_monedas(m), m_activa(activa)
    {
        if (totales && activa != 0 && (m.segunda ? totales->dos : totales->uno) == activa)
            m_otra = m.segunda ? totales->uno : totales->dos;
    }
    CobrosDos venta() const { return m_otra ? par(m_activa, *m_otra) : m_monedas.alCambio(m_activa); }
    // Each part in turn.
    CobrosDos parte(qint64 centimos)
    {
        if (!m_otra)
            return m_monedas.alCambio(centimos);
        const qint64 antes = parteDe(m_llevado);
        m_llevado += centimos;
        return par(centimos, parteDe(m_llevado) - antes);
    }

private:
    CobrosDos par(qint64 activa, qint64 otra) const { return m_monedas.segunda ? CobrosDos {otra, activa} : CobrosDos {activa, otra}; }
    qint64 parteDe(qint64 centimos) const
    {
        return std::llround(double(centimos) * double(*m_otra) / double(m_activa));
    }
    const CobrosMonedas& m_monedas;
    qint64 m_activa = 0;
    std::optional<qint64> m_otra;
    qint64 m_llevado = 0;
};

// The sale documents stored in each yearly file of `anos` (0 for one that cannot be read).
std::vector<int> cobrosDocumentos(platform::Database& db, const QList<int>& anos)
{
    std::vector<int> n;
    for (const int ano : anos) {
        qint64 suma = 0;
        const auto alias = Cierres::Alias_Ano(db, ano);
        for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")})
            if (alias && !alias->isEmpty() && cobrosTieneCabeceras(db, *alias, tipo))
                suma += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.Gral%2").arg(*alias, tipo)).toLongLong();
        n.push_back(int(std::min<qint64>(suma, 100'000'000)));
    }
    return n;
}

// Every yearly file of `anos` made to note them, in one unit of work.
bool cobrosVigilaAnos(platform::Database& db, const QList<int>& anos)
{
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    for (const int ano : anos) {
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!alias || (!alias->isEmpty() && !cobrosVigila(db, *alias)))
            return false;
    }
    return t.commit();
}

// The bar's steps of the upgrade: each stored document read, each one's rows written, then the
// writes made in whole statements, each weighed by about how long it takes against writing a
// document's rows (an index of the record a fifth of them all, the documents it does not know an
// eighth of their year's, the links a sixteenth). The total is known from the start; the count
// is told every 1/256 of it or so, and at the end of each part, said to be inside a write
// transaction whenever the connection holds one open.
class CobrosAvance {
public:
    CobrosAvance(platform::Database& db, const Progreso_Registro& progreso, const std::vector<int>& documentos)
        : m_db(db), m_progreso(progreso)
    {
        for (const int n : documentos)
            m_documentos += n;
        m_total = 2 * m_documentos + 2 * indice() + 4 * indicePequeno() + llevados();
        for (const int n : documentos)
            m_total += pasos(n) + presencias(n);
        m_total = std::max<qint64>(m_total, 1);
        m_cada = std::max<qint64>(1, m_total / 256);
    }
    static qint64 pasos(int documentos) { return documentos / 16; }
    static qint64 presencias(int documentos) { return documentos / 8; }
    qint64 indice() const { return m_documentos / 5; }
    qint64 indicePequeno() const { return m_documentos / 64; }
    qint64 llevados() const { return m_documentos / 32; }
    qint64 documentos() const { return m_documentos; }
    qint64 hechos() const { return m_hechos; }
    void suma(qint64 n) { hasta(m_hechos + n, false); }
    // The count brought to `marca` (a part's end) and told.
    void hasta(qint64 marca) { hasta(marca, true); }
    // A part of `pasos` steps made of `piezas` pieces done one by one (pieza()), the steps shared
    // among them (other steps may come between them).
    void tramo(qint64 pasos, qint64 piezas) { m_tramo = {pasos, std::max<qint64>(piezas, 1), 0}; }
    void pieza()
    {
        const qint64 antes = m_tramo.hecho();
        m_tramo.hechas = std::min(m_tramo.hechas + 1, m_tramo.piezas);
        suma(m_tramo.hecho() - antes);
    }
    void finTramo()
    {
        const qint64 antes = m_tramo.hecho();
        m_tramo.hechas = m_tramo.piezas;
        hasta(m_hechos + m_tramo.hecho() - antes);
    }
    void fin()
    {
        m_hechos = m_total;
        dice();
    }

private:
    void hasta(qint64 marca, bool siempre)
    {
        m_hechos = std::clamp(marca, m_hechos, m_total - 1);
        if (siempre || m_hechos - m_dicho >= m_cada)
            dice();
    }
    // (told in int: a count too large for it scaled down)
    void dice()
    {
        m_dicho = m_hechos;
        if (!m_progreso)
            return;
        const qint64 tope = std::min<qint64>(m_total, 1'000'000'000);
        m_progreso(int(m_hechos * tope / m_total), int(tope), m_db.inTransaction());
    }
    platform::Database& m_db;
    const Progreso_Registro& m_progreso;
    qint64 m_documentos = 0, m_total = 0, m_hechos = 0, m_dicho = 0, m_cada = 1;
    struct {
        qint64 pasos = 0, piezas = 1, hechas = 0;
        qint64 hecho() const { return pasos * hechas / piezas; }
    } m_tramo;
};

} // namespace

// A record written before it kept both currencies gets the second one, converted at the factor
// those days were read with; and the table of what deleted sales held.
bool cobrosAseguraDos(platform::Database& db)
{
    if (!cobrosCreaTablas(db))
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

namespace {

// A record an earlier upgrade wrote before the shop's currencies were loaded holds 0 in the
// second currency of every amount it wrote (and the saves since then made up the difference
// there): its first amount tells. Each row's second amount is then its first one as its document
// stores its two totals (at the file's factor for a payment on account or a document no longer
// stored), in one unit of work; a mended record is not mended again.
bool cobrosArreglaDos(platform::Database& db)
{
    const QVariant primera = db.scalar(QStringLiteral("SELECT Centimos <> 0 AND Centimos2 = 0 FROM Cobros WHERE Centimos <> 0 OR "
                                                      "Centimos2 <> 0 ORDER BY rowid LIMIT 1"));
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    if (!primera.isValid() || primera.toLongLong() == 0)
        return true;
    CobrosMonedas primeraActiva = cobrosMonedasTienda();
    primeraActiva.segunda = false;
    // (the yearly files attached before the unit of work)
    QHash<int, std::optional<QString>> alias;
    {
        auto q = db.prepare(QStringLiteral("SELECT DISTINCT Ano FROM Cobros"));
        if (!q || !q->bind({}))
            return false;
        while (q->next())
            alias.insert(int(q->integer(0)), std::nullopt);
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    for (auto it = alias.begin(); it != alias.end(); ++it) {
        const auto a = Cierres::Alias_Ano(db, it.key());
        if (!a)
            return false;
        it.value() = *a;
    }
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    struct Fila {
        qint64 fila;
        Clave doc;
        qint64 centimos;
    };
    std::vector<Fila> filas;
    {
        auto q = db.prepare(QStringLiteral("SELECT rowid, Ano, Tipo, Numero, Serie, Centimos FROM Cobros WHERE Centimos <> 0 OR "
                                           "Centimos2 <> 0"));
        if (!q || !q->bind({}))
            return false;
        while (q->next())
            filas.push_back({q->integer(0), {int(q->integer(1)), q->text(2), q->integer(3), q->text(4)}, q->integer(5)});
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    QHash<int, CobrosTotales> porAno;
    auto pon = db.prepare(QStringLiteral("UPDATE Cobros SET Centimos2 = ? WHERE rowid = ?"));
    if (!pon)
        return false;
    for (const Fila& f : filas) {
        if (!porAno.contains(f.doc.Ano)) {
            CobrosTotales totales;
            const QString a = alias.value(f.doc.Ano).value_or(QString());
            if (!a.isEmpty() && !cobrosLeeTotales(db, a, totales))
                return false;
            porAno.insert(f.doc.Ano, std::move(totales));
        }
        const CobrosTotales& totales = porAno[f.doc.Ano];
        const auto d = totales.constFind(cobrosClaveTotales(f.doc.Tipo, f.doc.Numero, f.doc.Serie));
        qint64 dos = primeraActiva.alCambio(f.centimos).dos;
        if (d != totales.cend() && d->uno != 0)
            dos = std::llround(double(f.centimos) * double(d->dos) / double(d->uno));
        if (!pon->exec({dos, f.fila}))
            return false;
    }
    return t.commit();
}

} // namespace

bool Actualiza_Registro(platform::Database& db, const Progreso_Registro& Progreso)
{
    if (Hay_Registro(db))
        return cobrosAseguraDos(db) && cobrosArreglaDos(db);
    // The settings (currencies, paths) read once for the whole upgrade, not at every amount.
    const platform::SettingsHold retenidos;
    // Every stored sale as the days read it before the record (delivery notes not collected only
    // where the closing counted them), read first, then written in one transaction. Read in the
    // shop's own currency, as its files hold it, each amount kept in both as the document stores
    // its two totals.
    const bool albaranesCobrados = ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cierre_Albaranes));
    const CobrosMonedas monedas = cobrosMonedasTienda();
    const CobrosMonedaLeida leida(monedas);
    const QList<int> anos = Basico::Anos_Con_Base(1, 9999);
    const std::vector<int> documentos = cobrosDocumentos(db, anos);
    CobrosAvance avance(db, Progreso, documentos);
    avance.hasta(0);
    // The files note from now on what any program writes to them: what another till does
    // meanwhile is taken at the next start (Toma_Cambiados).
    if (!cobrosVigilaAnos(db, anos))
        return false;
    avance.hasta(0);
    std::vector<CobrosLlevado> contados, llevados;
    QHash<int, qint64> escritos;   // by year, the documents that got rows
    contados.reserve(std::size_t(std::accumulate(documentos.begin(), documentos.end(), qint64(0))));
    for (int k = 0; k < anos.size(); ++k) {
        const int ano = anos[k];
        Ventas_Dia::Opciones o;
        o.Totales = false;
        o.Cliente = true;
        o.Hora = true;
        o.Vendedor = false;
        o.Llevados = true;
        o.Dos_Totales = true;
        o.Albaranes_Cobrados = albaranesCobrados;
        const qint64 inicio = avance.hechos();
        int leidos = 0;
        o.Cada = [&](const Ventas_Dia::Documento& d) {
            if (++leidos <= documentos[k])
                avance.suma(1);
            if (!d.Fecha.isValid())
                return;
            // One carried by the one it was passed into (or left to its sources) is counted there.
            std::optional<CobrosDos> totales;
            if (d.Totales_Monedas)
                totales = CobrosDos {d.Totales_Monedas->first, d.Totales_Monedas->second};
            CobrosEnDos dos(monedas, d.A_Pagar, totales ? &*totales : nullptr);
            // (made in its place in the list)
            CobrosLlevado& l = (d.Llevado ? llevados : contados).emplace_back();
            l.doc = {d.Ano, d.Tipo, d.Numero, d.Serie};
            l.fecha = d.Fecha;
            l.cliente = d.Cliente;
            l.hora = d.Hora;
            l.venta = dos.venta();
            for (const Ventas_Dia::Parte& p : d.Pagos)
                l.partes.emplace_back(p, dos.parte(p.Centimos));
        };
        // (a file or a document that cannot be read stays unknown to the record: read as stored)
        Ventas_Dia::Lee_Guardados(db, QDate(ano, 1, 1), QDate(ano + 1, 1, 1), std::nullopt, o);
        avance.hasta(inicio + documentos[k]);
    }
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    // Another till upgraded the file meanwhile.
    if (Hay_Registro(db)) {
        t.rollback();
        avance.fin();
        return true;
    }
    if (!cobrosCreaTablas(db))
        return false;
    // The writing of each document read, those carried by another's included, takes the
    // documents' share of the bar.
    avance.tramo(avance.documentos(), qint64(contados.size() + llevados.size()));
    {
        CobrosFilas filas(db);
        for (const CobrosLlevado& c : contados) {
            if (!filas.documento(c))
                return false;
            if (cobrosConImporte(c))
                ++escritos[c.doc.Ano];
            avance.pieza();
        }
    }
    for (int k = 0; k < anos.size(); ++k) {
        const auto alias = Cierres::Alias_Ano(db, anos[k]);
        if (!alias || (!alias->isEmpty() && !cobrosSiembraPasos(db, *alias, anos[k])))
            return false;
        avance.suma(CobrosAvance::pasos(documentos[k]));
    }
    // Each index its own step.
    for (const Esquema::Indice& i : Esquema::Indices_Ventas()) {
        if (!i.tabla.startsWith(kTabla))
            continue;
        if (!Esquema::Crea_Indices(db, {i}))
            return false;
        avance.suma(i.tabla == kTabla ? avance.indice() : avance.indicePequeno());
    }
    if (!cobrosSoloLoQueAnade(db))
        return false;
    avance.suma(avance.llevados());
    if (!cobrosLlevados(db, llevados, escritos, [&avance] { avance.pieza(); }))
        return false;
    avance.finTramo();
    // A year whose every stored document got rows has none left to make known (its documents
    // counted again now that no till can add one).
    const auto todosEscritos = [&db, &escritos](const QString& alias, int ano) {
        qint64 n = 0;
        for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
            if (!cobrosTieneCabeceras(db, alias, tipo))
                continue;
            const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.Gral%2").arg(alias, tipo));
            if (!v.isValid())
                return false;
            n += v.toLongLong();
        }
        return n > 0 && escritos.value(ano) == n;
    };
    for (int k = 0; k < anos.size(); ++k) {
        const auto alias = Cierres::Alias_Ano(db, anos[k]);
        if (!alias || (!alias->isEmpty() && !todosEscritos(*alias, anos[k]) && !cobrosPresencias(db, *alias, anos[k])))
            return false;
        avance.suma(CobrosAvance::presencias(documentos[k]));
    }
    if (!t.commit())
        return false;
    avance.fin();
    return true;
}

namespace {

// A stored sale document as read to take it.
struct CobrosGuardado {
    Clave doc;
    QDate fecha;
    QString cliente, hora, pago, envio;
    std::vector<std::pair<QString, double>> huecos;
    double pagable = 0;      // of the active currency
    qint64 pagableUno = 0;   // of the first currency, as the record's column Centimos
};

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
    return cobrosLeeGuardado(*q, doc, Ventas_Dia::Centimos(q->number(2)).value_or(0));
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

// The rows of the record written on the connection so far (one taking that wrote nothing is
// not named).
qint64 cobrosEscritos(platform::Database& db)
{
    return db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
}

} // namespace

std::optional<std::vector<std::pair<QString, qint64>>> Debido(platform::Database& db, const Clave& Doc)
{
    std::vector<std::pair<QString, qint64>> debido;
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
    QHash<int, QString> clientes;   // each holder's customer as stored, by its place in the group
    auto q = db.prepare(QStringLiteral("SELECT Cliente, SUM(%1) FROM Cobros WHERE %2 AND Clase = 1 AND Cobrado = 0 GROUP BY Cliente "
                                       "ORDER BY MIN(rowid)")
                            .arg(Columna_Importe(), kCobrosClave));
    if (!q)
        return std::nullopt;
    for (std::size_t i = 0; i < grupo->size(); ++i) {
        if (!q->bind(cobrosClave((*grupo)[i])))
            return std::nullopt;
        while (q->next()) {
            QString cliente = q->text(0);
            if (const int t = titular[i]; t != -1) {
                if (!clientes.contains(t)) {
                    const auto g = cobrosGuardado(db, (*grupo)[size_t(t)]);
                    clientes.insert(t, g ? g->cliente : QString());
                }
                // (one no longer stored keeps the customer it was recorded for)
                if (const QString& suyo = clientes.value(t); !suyo.isEmpty())
                    cliente = suyo;
            }
            const auto mismo = std::find_if(debido.begin(), debido.end(), [&cliente](const auto& x) { return x.first == cliente; });
            if (mismo == debido.end())
                debido.emplace_back(cliente, q->integer(1));
            else
                mismo->second += q->integer(1);
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    std::erase_if(debido, [](const auto& x) { return x.second == 0; });
    return debido;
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
    // A file that does not note them yet (made by another program, or before this version) is
    // read whole, once.
    const bool todos = !*vigilado;
    std::vector<Venta> cambiados;
    std::vector<std::pair<Clave, CobrosGuardado>> pasados;   // a source passed on by another program, and its stored self
    std::vector<Clave> borrados;
    std::vector<Clave> seguidos;   // followed line by line (Cobros_Lineas)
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
        auto paso = db.prepare(QStringLiteral("SELECT 1 FROM Cobros_Pasos WHERE %1 LIMIT 1").arg(kCobrosClave));
        if (!paso)
            return std::nullopt;
        for (const CobrosGuardado& g : *guardados) {
            if (conLineas.contains(g.doc.Tipo + u'\x1f' + QString::number(g.doc.Numero) + u'\x1f' + g.doc.Serie))
                seguidos.push_back(g.doc);
            const auto cambiado = cobrosCambiado(db, g, destinos);
            if (!cambiado)
                return std::nullopt;
            if (*cambiado)
                cambiados.push_back(cobrosVentaGuardada(db, g));
            // Passed on into a sale where the record knows it as its own: passed by another program.
            const Universal::Enlace e = Universal::Lee_Enlace(g.envio);
            if (!e.Pasado() || cobrosTipo(e.Tipo).isEmpty() || !cobrosTiene(db, g.doc))
                continue;
            if (!paso->bind(cobrosClave(g.doc)))
                return std::nullopt;
            const bool enPasos = paso->next();
            if (paso->lastErrorKind() != platform::DbError::None)
                return std::nullopt;
            if (!enPasos)
                pasados.emplace_back(g.doc, g);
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
    // Each document passed into by another program takes its sources, as the save making it
    // would have: a new one on its own date.
    std::vector<std::pair<Clave, std::vector<Clave>>> hechos;
    QHash<QString, std::optional<QDate>> fechas;
    const auto fecha = [&db, &fechas](int a, const QString& tipo, qint64 numero, const QString& serie) -> std::optional<QDate> {
        const QString clave = QString::number(a) + u'\x1f' + tipo + u'\x1f' + QString::number(numero) + u'\x1f' + serie;
        if (const auto it = fechas.constFind(clave); it != fechas.cend())
            return *it;
        const auto g = cobrosGuardado(db, {a, tipo, numero, serie});
        const std::optional<QDate> f = g ? std::optional(g->fecha) : std::nullopt;
        fechas.insert(clave, f);
        return f;
    };
    for (const auto& [origen, g] : pasados) {
        const Universal::Enlace e = Universal::Lee_Enlace(g.envio);
        const QString destino = cobrosTipo(e.Tipo);
        QString serie = e.Serie;
        if (serie.isEmpty() && !g.doc.Serie.isEmpty() && !fecha(Ano, destino, *e.Numero, QString())
            && !fecha(Ano + 1, destino, *e.Numero, QString()))
            serie = g.doc.Serie;
        const int anoDestino = e.Ano_Destino(Ano, g.fecha, [&](int a) { return fecha(a, destino, *e.Numero, serie); });
        if (!fecha(anoDestino, destino, *e.Numero, serie))
            continue;
        const Clave d {anoDestino, destino, *e.Numero, serie};
        auto it = std::find_if(hechos.begin(), hechos.end(), [&d](const auto& h) { return cobrosIgual(h.first, d); });
        if (it == hechos.end())
            it = hechos.insert(hechos.end(), {d, {}});
        it->second.push_back(origen);
    }
    for (const auto& [d, origenes] : hechos) {
        const auto g = cobrosGuardado(db, d);
        if (!g)
            continue;
        Venta v = cobrosVentaGuardada(db, *g);
        v.Origenes = origenes;
        const qint64 antes = cobrosEscritos(db);
        if (!Registra(db, v))
            return std::nullopt;
        if (cobrosEscritos(db) != antes)
            tomados.Hechos.push_back(d);
    }
    // Deleted by another program: given back today, as a deletion here would.
    for (const Clave& c : borrados) {
        if (!Borra(db, c))
            return std::nullopt;
        tomados.Borrados.push_back(c);
    }
    // Taken once: the notes go, and the file notes from now on.
    if ((*vigilado && !db.execute(QStringLiteral("DELETE FROM %1.%2").arg(*alias, kCobrosTocados))) || (todos && !cobrosVigila(db, *alias)))
        return std::nullopt;
    return tomados;
}

QString Toma_Cambiados()
{
    auto db = Basico::abreVentas();
    if (!db)
        return QString();
    QStringList cambiados, hechos, borrados;
    const auto nombres = [](const std::vector<Clave>& claves, QStringList& lista) {
        for (const Clave& c : claves)
            lista << Universal::Documento_Nombrado {c.Tipo, c.Numero, c.Serie, c.Ano}.Texto();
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
                if (tomados && !t.commit())
                    tomados.reset();
            }
        }
        if (*alias == QStringLiteral("saldos%1").arg(ano))
            db->detach(*alias);
        if (!tomados)
            continue;
        nombres(tomados->Cambiados, cambiados);
        nombres(tomados->Hechos, hechos);
        nombres(tomados->Borrados, borrados);
    }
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
    return frases.join(u'\n');
}

void Actualiza_Registro(const Progreso_Registro& Progreso)
{
    auto db = Basico::abreVentas();
    if (db)
        Actualiza_Registro(*db, Progreso);
}

} // namespace Cobros_Registro
