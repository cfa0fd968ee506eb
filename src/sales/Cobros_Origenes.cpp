// A document the version before the record made of others that no link names any more, given
// back its sources (Cobros_Registro::cobrosDevuelveOrigenes).
#include "sales/Cobros_Registro.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Cobros_Registro_Interno.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Stock_Origenes.h"

namespace Cobros_Registro {

namespace {

// The types a pass or a grouping that stores its document with stock sign 0 makes a document of
// type `tipo` of (a quote passed on moves stock of its own, a credit note keeps its source's sign).
QStringList cobrosTiposOrigen(const QString& tipo)
{
    if (tipo == QLatin1String("Fact"))
        return {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Reps")};
    if (tipo == QLatin1String("Alb"))
        return {QStringLiteral("Ticket"), QStringLiteral("Fact")};
    if (tipo == QLatin1String("Ticket"))
        return {QStringLiteral("Alb"), QStringLiteral("Fact")};
    return {};
}

// A stored line as a pass or a grouping copies it.
struct LineaCopiada {
    QString codigo, concepto, lote, precioTexto;
    double unidades = 0, precio = 0, dto = 0, tasa = 0;
    bool sinUnidades = false;
};

// Whether line `l` of the document made is line `o` of its source: the same code, concept, lot,
// units and discount, and the same price, or the price with or without its VAT as a pass or a
// grouping puts it (rounded to the decimals the document stores).
bool cobrosMismaLinea(const LineaCopiada& l, const LineaCopiada& o)
{
    if (l.codigo.compare(o.codigo, Qt::CaseInsensitive) != 0 || l.concepto != o.concepto || l.lote != o.lote
        || l.sinUnidades != o.sinUnidades || std::abs(l.unidades - o.unidades) > 1e-9 || std::abs(l.dto - o.dto) > 1e-9)
        return false;
    return Universal::Mismo_Precio_Pasado(l.precio, l.precioTexto, o.precio, o.tasa);
}

// A stored header read for the rule.
struct Cabecera {
    Clave doc;
    QDate fecha;
    QString cliente;
};

// The heading a grouping writes above a source's lines ("Ticket Nº: 9 - Fecha: 16/12/2025"),
// with the customer after it when the invoice goes to another.
bool cobrosEsCabeceraGrupo(const LineaCopiada& l)
{
    return l.codigo.isEmpty() && l.sinUnidades
           && (l.concepto.startsWith(QStringLiteral("Ticket Nº: ")) || l.concepto.startsWith(QStringLiteral("Albarán Nº: ")));
}

bool cobrosCabeceraDe(const QString& cabecera, const Cabecera& o)
{
    const QString numero = o.doc.Serie.trimmed().isEmpty() ? QString::number(o.doc.Numero)
                                                            : QString::number(o.doc.Numero) + u'-' + o.doc.Serie;
    const QString texto = (o.doc.Tipo == QLatin1String("Ticket") ? QStringLiteral("Ticket Nº: ") : QStringLiteral("Albarán Nº: ")) + numero
                          + QStringLiteral(" - Fecha: ") + o.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    return cabecera == texto || cabecera == texto + QStringLiteral(" - Cliente: ") + o.cliente.trimmed();
}

// What the rule reads, each year's links and each source's lines read once.
class Devolucion {
public:
    explicit Devolucion(platform::Database& db)
        : m_db(db)
    {
    }

    // The year's file alias ("" none, nullopt unread).
    std::optional<QString> alias(int ano) { return Cierres::Alias_Ano(m_db, ano); }

    // Whether some stored link in the files of its year and the year before may name `d` (one
    // without a year names a document of its source's year or the next).
    std::optional<bool> nombrado(const Clave& d)
    {
        for (const int a : {d.Ano - 1, d.Ano}) {
            if (!leeEnlaces(a))
                return std::nullopt;
            for (const Nombre& n : m_enlaces.value(a).value(d.Tipo.toLower() + u'\x1f' + QString::number(d.Numero)))
                if (n.enlace.Nombra(d.Tipo, d.Numero, d.Serie, n.serieOrigen, d.Ano) && (n.enlace.Ano || d.Ano - a <= 1))
                    return true;
        }
        return false;
    }

    // The stored lines of `d` (nullopt unread).
    std::optional<std::vector<LineaCopiada>> lineas(const QString& alias, const Clave& d)
    {
        const QString det = QStringLiteral("Det") + d.Tipo;
        const bool conLote = m_db.tableHasColumn(det, QStringLiteral("NSerie"), alias).value_or(false);
        const bool conTasa = m_db.tableHasColumn(det, QStringLiteral("Tasa"), alias).value_or(false);
        auto q = m_db.prepare(QStringLiteral("SELECT CBarras, Concepto, Cantidad, PVPMon1, Dto, %3, %4 FROM %1.%2 WHERE Numero = ? AND "
                                             "COALESCE(Serie, '') = ? ORDER BY rowid")
                                  .arg(alias, det, conLote ? QStringLiteral("NSerie") : QStringLiteral("''"),
                                       conTasa ? QStringLiteral("Tasa") : QStringLiteral("0")));
        if (!q || !q->bind({d.Numero, d.Serie}))
            return std::nullopt;
        std::vector<LineaCopiada> lineas;
        while (q->next()) {
            LineaCopiada l;
            l.codigo = q->text(0).trimmed();
            l.concepto = q->text(1).trimmed();
            l.sinUnidades = q->text(2).trimmed().isEmpty();
            l.unidades = platform::textValue(q->text(2).trimmed());
            l.precioTexto = q->text(3).trimmed();
            l.precio = platform::textValue(l.precioTexto);
            l.dto = platform::textValue(q->text(4).trimmed());
            l.lote = q->text(5).trimmed();
            l.tasa = q->number(6);
            lineas.push_back(std::move(l));
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
        return lineas;
    }

    // The documents of `tipo` in the file of `ano` that name none, of customer `cliente`, dated
    // on or before `hasta`.
    std::optional<std::vector<Cabecera>> libres(int ano, const QString& tipo, const QString& cliente, const QDate& hasta)
    {
        const auto a = alias(ano);
        if (!a)
            return std::nullopt;
        std::vector<Cabecera> libres;
        if (a->isEmpty() || !cobrosTieneCabeceras(m_db, *a, tipo))
            return libres;
        const QString gral = QStringLiteral("Gral") + tipo;
        const bool conFacturarA = m_db.tableHasColumn(gral, QStringLiteral("FacturarA"), *a).value_or(false);
        auto q = m_db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Fecha, COALESCE(Cliente, '') FROM %1.%2 WHERE "
                                             "Numero IS NOT NULL AND trim(COALESCE(Envio, '')) = '' AND (trim(COALESCE(Cliente, '')) "
                                             "= trim(?) OR %3 = trim(?)) ORDER BY rowid")
                                  .arg(*a, gral, conFacturarA ? QStringLiteral("trim(COALESCE(FacturarA, ''))") : QStringLiteral("''")));
        if (!q || !q->bind({cliente, cliente}))
            return std::nullopt;
        while (q->next()) {
            const QDate f = platform::dateFromDb(q->value(2)).date();
            if (!f.isValid() || !hasta.isValid() || f > hasta)
                continue;
            libres.push_back({{ano, tipo, q->integer(0), q->text(1)}, f, q->text(3)});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
        return libres;
    }

    // How many sets of sources of `d` (lines `suyas`) hold its lines as a pass or a grouping
    // copies them: 0, 1 (then hallado() names it) or 2 (more than one); nullopt unread.
    std::optional<int> conjuntos(const Cabecera& d, const std::vector<LineaCopiada>& suyas)
    {
        int n = 0;
        m_hallado.clear();
        // A pass: one source.
        std::vector<Clave> uno;
        if (!busca(d, suyas, 0, suyas.size(), false, uno))
            return std::nullopt;
        if (uno.size() > 1)
            return 2;
        if (uno.size() == 1) {
            n = 1;
            m_hallado = uno;
        }
        // A grouping: a source under each heading, each a different one.
        if (!cobrosEsCabeceraGrupo(suyas.front()))
            return n;
        std::vector<std::pair<std::size_t, std::size_t>> tramos;   // [heading, end)
        for (std::size_t i = 0; i < suyas.size(); ++i)
            if (cobrosEsCabeceraGrupo(suyas[i])) {
                if (!tramos.empty())
                    tramos.back().second = i;
                tramos.emplace_back(i, suyas.size());
            }
        std::vector<Clave> grupo;
        for (const auto& [cabecera, fin] : tramos) {
            std::vector<Clave> hallados;
            if (!busca(d, suyas, cabecera, fin, true, hallados))
                return std::nullopt;
            if (hallados.size() > 1)
                return 2;
            if (hallados.empty()
                || std::any_of(grupo.begin(), grupo.end(), [&](const Clave& c) { return cobrosIgual(c, hallados.front()); }))
                return n;
            grupo.push_back(hallados.front());
        }
        if (n == 1)
            return 2;
        m_hallado = grupo;
        return 1;
    }
    const std::vector<Clave>& hallado() const { return m_hallado; }

private:
    // Into `hallados`, the sources whose lines are `suyas` from `desde` to `hasta` (a grouping's:
    // the first of them its heading).
    bool busca(const Cabecera& d, const std::vector<LineaCopiada>& suyas, std::size_t desde, std::size_t hasta, bool grupo,
               std::vector<Clave>& hallados)
    {
        const std::size_t primera = grupo ? desde + 1 : desde;
        for (const int a : {d.doc.Ano, d.doc.Ano - 1})
            for (const QString& t : cobrosTiposOrigen(d.doc.Tipo)) {
                // (a grouping gathers tickets or delivery notes)
                if (grupo && t != QLatin1String("Ticket") && t != QLatin1String("Alb"))
                    continue;
                const auto candidatos = libres(a, t, d.cliente, d.fecha);
                const auto aliasOrigen = alias(a);
                if (!candidatos || !aliasOrigen)
                    return false;
                for (const Cabecera& o : *candidatos) {
                    if (grupo && !cobrosCabeceraDe(suyas[desde].concepto, o))
                        continue;
                    const auto lineas = lineasDe(*aliasOrigen, o.doc);
                    if (!lineas)
                        return false;
                    if (lineas->empty() || lineas->size() != hasta - primera)
                        continue;
                    bool iguales = true;
                    for (std::size_t k = 0; iguales && k < lineas->size(); ++k)
                        iguales = cobrosMismaLinea(suyas[primera + k], (*lineas)[k]);
                    if (iguales)
                        hallados.push_back(o.doc);
                }
            }
        return true;
    }

    // A source's lines, read once.
    std::optional<std::vector<LineaCopiada>> lineasDe(const QString& alias, const Clave& c)
    {
        const QString clave = QString::number(c.Ano) + u'\x1f' + c.Tipo + u'\x1f' + QString::number(c.Numero) + u'\x1f' + c.Serie;
        if (const auto it = m_lineas.constFind(clave); it != m_lineas.cend())
            return *it;
        auto l = lineas(alias, c);
        if (l)
            m_lineas.insert(clave, *l);
        return l;
    }

    struct Nombre {
        Universal::Enlace enlace;
        QString serieOrigen;
    };

    // The links stored in the file of `ano`, by the type and number they name, read once.
    bool leeEnlaces(int ano)
    {
        if (m_enlaces.contains(ano))
            return true;
        const auto a = alias(ano);
        if (!a)
            return false;
        QHash<QString, QList<Nombre>> nombres;
        for (const QString& tipo : {QStringLiteral("Pres"), QStringLiteral("Alb"), QStringLiteral("Reps"), QStringLiteral("Fact"),
                                    QStringLiteral("Ticket")}) {
            if (a->isEmpty() || !cobrosTieneCabeceras(m_db, *a, tipo))
                continue;
            auto q = m_db.prepare(QStringLiteral("SELECT COALESCE(Serie, ''), Envio FROM %1.Gral%2 WHERE Envio > ''").arg(*a, tipo));
            if (!q || !q->bind({}))
                return false;
            while (q->next()) {
                Universal::Enlace e = Universal::Lee_Enlace(q->text(1));
                if (e.Pasado())
                    nombres[e.Tipo.toLower() + u'\x1f' + QString::number(*e.Numero)].push_back({std::move(e), q->text(0)});
            }
            if (q->lastErrorKind() != platform::DbError::None)
                return false;
        }
        m_enlaces.insert(ano, std::move(nombres));
        return true;
    }

    platform::Database& m_db;
    QHash<int, QHash<QString, QList<Nombre>>> m_enlaces;
    QHash<QString, std::vector<LineaCopiada>> m_lineas;
    std::vector<Clave> m_hallado;
};

} // namespace

bool cobrosDevuelveOrigenes(platform::Database& db, const QList<int>& anos, bool desconocidos, std::vector<Clave>* devueltos)
{
    Devolucion dev(db);
    for (const int ano : anos) {
        const auto alias = dev.alias(ano);
        if (!alias)
            return false;
        if (alias->isEmpty())
            continue;
        for (const QString& tipo : {QStringLiteral("Fact"), QStringLiteral("Alb"), QStringLiteral("Ticket")}) {
            if (!cobrosTieneCabeceras(db, *alias, tipo)
                || !db.tableHasColumn(QStringLiteral("Gral") + tipo, QStringLiteral("Corrector"), *alias).value_or(false))
                continue;
            // Stored with stock sign 0: made of others.
            std::vector<Cabecera> hechos;
            {
                auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Fecha, COALESCE(Cliente, '') FROM %1.Gral%2 WHERE "
                                                   "Corrector = 0 AND Numero IS NOT NULL ORDER BY rowid")
                                        .arg(*alias, tipo));
                if (!q || !q->bind({}))
                    return false;
                while (q->next())
                    hechos.push_back({{ano, tipo, q->integer(0), q->text(1)}, platform::dateFromDb(q->value(2)).date(), q->text(3)});
                if (q->lastErrorKind() != platform::DbError::None)
                    return false;
            }
            for (const Cabecera& d : hechos) {
                const auto nombrado = dev.nombrado(d.doc);
                if (!nombrado)
                    return false;
                if (*nombrado)
                    continue;
                if (desconocidos) {
                    const bool conocido = cobrosConocido(db, d.doc);
                    if (db.lastErrorKind() != platform::DbError::None)
                        return false;
                    if (conocido)
                        continue;
                }
                const auto suyas = dev.lineas(*alias, d.doc);
                if (!suyas)
                    return false;
                if (suyas->empty() || d.cliente.trimmed().isEmpty())
                    continue;
                // The sets of sources whose lines are its lines: as a pass copies them (one source,
                // all its lines), and, beginning with a heading, as a grouping does (each source
                // under its heading).
                const auto cuantos = dev.conjuntos(d, *suyas);
                if (!cuantos)
                    return false;
                // (none or more than one: left as stored)
                if (*cuantos != 1)
                    continue;
                const std::vector<Clave>& origenes = dev.hallado();
                // Linked as a save here links them, naming its year.
                const QString enlace = Universal::Escribe_Enlace(tipo, d.doc.Numero, d.doc.Serie, ano);
                for (const Clave& o : origenes) {
                    const auto aliasOrigen = dev.alias(o.Ano);
                    if (!aliasOrigen || aliasOrigen->isEmpty()
                        || !db.execute(QStringLiteral("UPDATE %1.Gral%2 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ? AND "
                                                      "trim(COALESCE(Envio, '')) = ''")
                                           .arg(*aliasOrigen, o.Tipo),
                                       {enlace, o.Numero, o.Serie})
                        || db.scalar(QStringLiteral("SELECT changes()")).toLongLong() != 1)
                        return false;
                }
                if (devueltos)
                    devueltos->push_back(d.doc);
            }
        }
    }
    return true;
}

} // namespace Cobros_Registro
