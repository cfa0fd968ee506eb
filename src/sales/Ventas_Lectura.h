#pragma once
// The reading state the stored documents' rule (Ventas_Guardadas.cpp) shares with the record's
// day reader (Ventas_Dia.cpp), which reads through it the documents the record does not know.
// Only those two include it.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Stock_Origenes.h"
#include "sales/Ventas_Dia.h"

namespace Ventas_Dia {

inline const QString kVentasDiaFecha = QStringLiteral("yyyy-MM-dd");

// A range of more than this many days of a yearly file reads the file through in stored order;
// a shorter one (a day, a week) reads by the date index.
inline constexpr qint64 kVentasDiaDiasIndice = 62;

// Centimos, each amount worked out once while it keeps its place (amounts repeat: a price, a
// payable).
class VentasDiaImportes {
public:
    std::optional<qint64> operator()(double importe)
    {
        const auto bits = std::bit_cast<quint64>(importe);
        Visto& v = m_vistos[(bits ^ (bits >> 29) ^ (bits >> 47)) % m_vistos.size()];
        if (!v.lleno || v.bits != bits)
            v = {bits, Centimos(importe), true};
        return v.centimos;
    }

private:
    struct Visto {
        quint64 bits = 0;
        std::optional<qint64> centimos;
        bool lleno = false;
    };
    std::array<Visto, 509> m_vistos {};
};

// A stored amount, a decimal comma read as a point.
inline double ventasDiaValor(const QString& texto)
{
    return platform::textValue(QString(texto).replace(u',', u'.'));
}

// The texts of a column that repeat (a customer, a payment, a code, an amount stored as text),
// each made once while it keeps its place: the next ones share it. The last one of each column
// is tried first.
class VentasDiaTextos {
public:
    VentasDiaTextos() = default;
    // (each column's last one is kept by its place)
    VentasDiaTextos(const VentasDiaTextos&) = delete;
    VentasDiaTextos& operator=(const VentasDiaTextos&) = delete;
    QString operator()(const platform::Query& q, int columna) { return visto(q, columna).texto; }
    // An amount stored as text, read as ventasDiaValor reads it.
    double valor(const platform::Query& q, int columna)
    {
        Visto& v = visto(q, columna);
        if (!v.conValor) {
            v.valor = ventasDiaValor(v.texto);
            v.conValor = true;
        }
        return v.valor;
    }

private:
    struct Visto {
        QByteArray bytes;
        QString texto;
        double valor = 0;
        bool conValor = false;
        bool lleno = false;
        bool es(QByteArrayView b) const
        {
            return lleno && bytes.size() == b.size() && (b.isEmpty() || std::memcmp(bytes.constData(), b.data(), std::size_t(b.size())) == 0);
        }
    };
    Visto& visto(const platform::Query& q, int columna)
    {
        const QByteArrayView bytes = q.utf8(columna);
        if (bytes.isNull()) {
            m_otro = {QByteArray(), q.text(columna), 0, false, true};
            return m_otro;
        }
        Visto** ultimo = columna >= 0 && std::size_t(columna) < m_ultimos.size() ? &m_ultimos[std::size_t(columna)] : nullptr;
        if (ultimo && *ultimo && (*ultimo)->es(bytes))
            return **ultimo;
        Visto& v = m_vistos[hash(bytes) % m_vistos.size()];
        if (!v.es(bytes))
            v = {bytes.toByteArray(), QString::fromUtf8(bytes), 0, false, true};
        if (ultimo)
            *ultimo = &v;
        return v;
    }
    // (FNV-1a: the texts are short)
    static std::size_t hash(QByteArrayView bytes)
    {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : bytes)
            h = (h ^ std::uint8_t(c)) * 1099511628211ull;
        return std::size_t(h ^ (h >> 32));
    }
    std::vector<Visto> m_vistos = std::vector<Visto>(1021);
    std::vector<Visto*> m_ultimos = std::vector<Visto*>(24);   // (the place of each column's last)
    Visto m_otro;
};

// A stored date: its leading "yyyy-mm-dd" read at once, any other form as the layer reads it.
inline QDate ventasDiaFecha(const QVariant& valor)
{
    const QString t = valor.toString();
    const QDate f = t.size() >= 10 ? QDate::fromString(QStringView(t).left(10), Qt::ISODate) : QDate();
    return f.isValid() ? f : platform::dateFromDb(valor).date();
}

// Tasa_Guardada of the few rates a range's lines carry, each worked out once.
class VentasDiaTasas {
public:
    double operator()(double valor)
    {
        const auto bits = std::bit_cast<quint64>(valor);
        for (const auto& [v, t] : m_vistas)
            if (v == bits)
                return t;
        const double t = Tasa_Guardada(valor);
        if (m_vistas.size() < 16)
            m_vistas.emplace_back(bits, t);
        return t;
    }

private:
    std::vector<std::pair<quint64, double>> m_vistas;
};

inline bool ventasDiaPendiente(const QString& forma)
{
    return forma.trimmed().compare(kCuentaPendiente, Qt::CaseInsensitive) == 0;
}

// What a payment method is (its bank, whether cash) and what a payment text says, each looked
// up once per reading.
class VentasDiaFormas {
public:
    VentasDiaFormas(std::function<QString(const QString&)> bancos, QString efectivo)
        : m_bancos(std::move(bancos)), m_efectivo(std::move(efectivo))
    {
    }

    Parte parte(const QString& forma, qint64 centimos)
    {
        auto it = m_moldes.constFind(forma);
        if (it == m_moldes.cend()) {
            Parte p;
            p.Forma = forma;
            p.Banco = forma.isEmpty() ? QString() : m_bancos(forma);
            p.Vale = p.Banco.trimmed().compare(QLatin1String("Vales"), Qt::CaseInsensitive) == 0;
            const QString nombre = forma.trimmed();
            p.Efectivo = !p.Vale
                         && (nombre.compare(QLatin1String("Efectivo"), Qt::CaseInsensitive) == 0
                             || (!m_efectivo.isEmpty() && nombre == m_efectivo.trimmed()));
            p.Cobrado = !ventasDiaPendiente(forma);
            it = m_moldes.insert(forma, p);
        }
        Parte p = *it;
        p.Centimos = centimos;
        return p;
    }

    // A cash part: the shop's cash method (else "Efectivo"), in the cash box when its bank is none.
    Parte efectivo(qint64 centimos)
    {
        Parte p = parte(m_efectivo.isEmpty() ? QStringLiteral("Efectivo") : m_efectivo, centimos);
        p.Efectivo = true;
        p.Vale = false;
        if (p.Banco.trimmed().isEmpty())
            p.Banco = QStringLiteral("Caja");
        return p;
    }

    // The method a payment text names and whether it says "Pendiente".
    const std::pair<QString, bool>& pago(const QString& Pago)
    {
        auto it = m_pagos.constFind(Pago);
        if (it == m_pagos.cend()) {
            const QString nombre = Nombre_Forma(Pago);
            it = m_pagos.insert(Pago, {nombre, ventasDiaPendiente(nombre)});
        }
        return *it;
    }

private:
    std::function<QString(const QString&)> m_bancos;
    QString m_efectivo;
    QHash<QString, Parte> m_moldes;
    QHash<QString, std::pair<QString, bool>> m_pagos;
};

using VentasDiaHueco = std::pair<QString, qint64>;

// Whether the slots hold what was handed over: an amount under a method other than "Pendiente".
inline bool ventasDiaTomados(std::span<const std::pair<QString, qint64>> Huecos)
{
    return std::any_of(Huecos.begin(), Huecos.end(),
                       [](const auto& h) { return h.second != 0 && !h.first.trimmed().isEmpty() && !ventasDiaPendiente(h.first); });
}

// Whether a document's payment was taken and not all of it is "Pendiente".
inline bool ventasDiaCobrado(const QString& tipo, const QString& Pago, std::span<const VentasDiaHueco> Huecos)
{
    if (!Cobrado(tipo, Pago, ventasDiaTomados(Huecos)))
        return false;
    if (std::any_of(Huecos.begin(), Huecos.end(), [](const VentasDiaHueco& h) { return h.second != 0; }))
        return ventasDiaTomados(Huecos);
    return true;
}

// A document named by links: its type, number, series and year (0: a link stored without one).
inline QString ventasDiaClave(const QString& tipo, qint64 numero, const QString& serie, int ano)
{
    return tipo.toLower() + u'\x1f' + QString::number(numero) + u'\x1f' + serie.toLower() + u'\x1f' + QString::number(ano);
}

// The header table of a link's type code ("Fact" or "Ticket", the only ones that carry a sale).
inline QString ventasDiaTipoEnlace(const QString& codigo)
{
    for (const char* t : {"Fact", "Ticket", "Alb"})
        if (codigo.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t);
    return QString();
}

// Who counts a sale passed on. The sources of each document made from others (their dates and
// whether collected) are read from the links of the yearly files around the range; a document
// made on a later day from sources all collected before is left out and they stay on their days.
class VentasDiaEnlaces {
public:
    bool lee(platform::Database& db, int ano, const QString& alias, const QSet<QString>& tablas,
             std::optional<Importe_Danado>& danado)
    {
        for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb")}) {
            if (!tablas.contains(QStringLiteral("gral") + tipo.toLower()))
                continue;
            auto q = db.prepare(QStringLiteral("SELECT Envio, Serie, Numero, Fecha, Pago, FPago1, IPago1, FPago2, IPago2, FPago3, "
                                               "IPago3 FROM %1.Gral%2 WHERE Envio > '' AND %3")
                                    .arg(alias, tipo, Universal::Sql_Pasado(QStringLiteral("Envio"))));
            if (!q || !q->bind({}))
                return false;
            while (q->next()) {
                const Universal::Enlace e = Universal::Lee_Enlace(q->text(0));
                if (!e.Pasado() || !Lleva(tipo, e.Tipo))
                    continue;
                std::array<VentasDiaHueco, 3> huecos;
                std::size_t n = 0;
                for (int k = 0; k < 3; ++k) {
                    if (q->isNull(5 + 2 * k))
                        continue;
                    const auto centimos = Centimos(q->number(6 + 2 * k));
                    if (!centimos) {   // an amount outside the money range: the file is not read
                        if (!danado)
                            danado = Importe_Danado {ano, tipo, q->integer(2), q->text(1),
                                                     QStringLiteral("IPago%1").arg(k + 1), q->number(6 + 2 * k)};
                        return false;
                    }
                    huecos[n++] = {q->text(5 + 2 * k), *centimos};
                }
                const Fuente f {ventasDiaFecha(q->value(3)),
                                ventasDiaCobrado(tipo, q->text(4), std::span<const VentasDiaHueco>(huecos.data(), n))};
                const QString serie = q->isNull(1) ? QString() : q->text(1);
                // A link without a year names the year Enlace::Ano_Destino gives.
                const int anoDestino = e.Ano ? *e.Ano : anoSinMarca(db, ano, alias, tipo, q->integer(2), serie, f.Fecha, e);
                m_fuentes[ventasDiaClave(e.Tipo, *e.Numero, e.Serie, anoDestino)].push_back(f);
                // A link without a series also names the number in the source's own series.
                if (e.Serie.isEmpty() && !serie.isEmpty())
                    m_fuentes[ventasDiaClave(e.Tipo, *e.Numero, serie, anoDestino)].push_back(f);
            }
            if (q->lastErrorKind() != platform::DbError::None)
                return false;
        }
        return true;
    }

    // The year of the document a link stored without one names (Enlace::Ano_Destino: of those of
    // its number made on or after the source, in the years the connection reads, the one holding
    // its lines), for source `numero` of `serie` of `tipo` of year `ano` (its file under `alias`)
    // dated `fecha`.
    static int anoSinMarca(platform::Database& db, int ano, const QString& alias, const QString& tipo, qint64 numero,
                           const QString& serie, const QDate& fecha, const Universal::Enlace& e)
    {
        const QString destino = ventasDiaTipoEnlace(e.Tipo);
        if (destino.isEmpty())
            return ano;
        const QStringList series = e.Serie.isEmpty() ? QStringList {QString(), serie} : QStringList {e.Serie};
        QHash<int, std::pair<QString, QString>> hallados;   // by year: alias and series
        const auto busca = [&](int a) -> std::optional<QDate> {
            const auto otro = Cierres::Alias_Ano(db, a);
            if (!otro || otro->isEmpty())
                return std::nullopt;
            for (const QString& s : series) {
                const QVariant v = db.scalar(QStringLiteral("SELECT Fecha FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                                            "LIMIT 1")
                                                 .arg(*otro, destino),
                                             {*e.Numero, s});
                if (v.isValid()) {
                    hallados.insert(a, {*otro, s});
                    return ventasDiaFecha(v);
                }
            }
            return std::nullopt;
        };
        const auto lleva = [&](int a) {
            const auto h = hallados.constFind(a);
            return h == hallados.cend()
                   || Universal::Lleva_Lineas_Origen(db, alias, tipo, qint32(numero), serie, db, h->first, destino, qint32(*e.Numero),
                                                     h->second);
        };
        return e.Ano_Destino(ano, fecha, busca, lleva);
    }

    // Whether the document of year `ano` dated `fecha` is left out: made from sources, all
    // collected on days before it (the links that name its year).
    bool dejado(const QString& tipo, qint64 numero, const QString& serie, int ano, const QDate& fecha) const
    {
        if (m_fuentes.isEmpty() || tipo == QLatin1String("Alb") || !fecha.isValid())
            return false;
        const auto it = m_fuentes.constFind(ventasDiaClave(tipo, numero, serie, ano));
        return it != m_fuentes.cend() && !it->empty()
               && std::all_of(it->begin(), it->end(), [&fecha](const Fuente& f) { return f.Cobrado && f.Fecha.isValid() && f.Fecha < fecha; });
    }

    // Whether a source of `tipo` and series `serie` in the file of `ano`, linked by `e`, is
    // carried by the document it names: false when that document is not found (deleted) or is
    // left out.
    // A link without a year names the year Enlace::Ano_Destino gives for the source (document
    // `numero` of `tipo` dated `fechaOrigen`, its file under `alias`).
    bool llevado(platform::Database& db, int ano, const QString& serie, const Universal::Enlace& e, const QString& alias,
                 const QString& tipo, qint64 numero, const QDate& fechaOrigen)
    {
        const QString destino = ventasDiaTipoEnlace(e.Tipo);
        if (destino.isEmpty())
            return false;
        const int nombrado = e.Ano ? *e.Ano : anoSinMarca(db, ano, alias, tipo, numero, serie, fechaOrigen, e);
        const QStringList series = e.Serie.isEmpty() ? QStringList {QString(), serie} : QStringList {e.Serie};
        for (const QString& s : series) {
            const QString clave = ventasDiaClave(destino, *e.Numero, s, nombrado);
            auto it = m_destinos.constFind(clave);
            if (it == m_destinos.cend())
                it = m_destinos.insert(clave, fecha(db, QList<int> {nombrado}, destino, *e.Numero, s));
            if (it->second.isValid())
                return !dejado(destino, *e.Numero, s, it->first, it->second);
        }
        return false;
    }

private:
    struct Fuente {
        QDate Fecha;
        bool Cobrado = false;
    };
    // The year and date of a destination in the first of the years its link names it in that
    // holds it (invalid: not found).
    static std::pair<int, QDate> fecha(platform::Database& db, const QList<int>& anos, const QString& tipo, qint64 numero,
                                       const QString& serie)
    {
        for (const int a : anos) {
            const auto alias = Cierres::Alias_Ano(db, a);
            if (!alias || alias->isEmpty())
                continue;
            const QVariant v = db.scalar(QStringLiteral("SELECT Fecha FROM %1.Gral%2 WHERE Numero = ? AND (Serie = ? OR "
                                                        "(Serie IS NULL AND ? = '')) LIMIT 1")
                                             .arg(*alias, tipo),
                                         {numero, serie, serie});
            if (v.isValid() && !v.isNull())
                return {a, ventasDiaFecha(v)};
        }
        return {0, QDate()};
    }
    QHash<QString, std::vector<Fuente>> m_fuentes;
    QHash<QString, std::pair<int, QDate>> m_destinos;
};

// What one reading shares across its types and years.
struct VentasDiaLectura {
    const Opciones& o;
    const Contexto_Totales& x;
    VentasDiaFormas formas;
    VentasDiaTasas tasas;
    VentasDiaImportes centimos;
    VentasDiaEnlaces enlaces;
    Universal::Datos_Totales datos;
    std::vector<Linea> lineas;   // a document's lines as read, then kept at their size
    // Who carries a sale read from the links (the stored documents' rule); the record needs none.
    bool conEnlaces = true;
    // Whether each document's payment was taken is worked out (else the record says it).
    bool conCobrado = true;
    std::optional<Importe_Danado> danado {};   // the first amount out of range met
    VentasDiaTextos textos {};
    void fuera(int ano, const QString& tipo, qint64 numero, const QString& serie, const QString& campo, double valor)
    {
        if (!danado)
            danado = Importe_Danado {ano, tipo, numero, serie, campo, valor};
    }
    void guarda(Documento& d)
    {
        d.Lineas.assign(std::make_move_iterator(lineas.begin()), std::make_move_iterator(lineas.end()));
        lineas.clear();
    }
};

// Whether the kept lines' amounts are within the money range and their rates percentages, and
// every amount of a document's totals within the money range.
bool ventasDiaLineasEnRango(const std::vector<Linea>& lineas);
bool ventasDiaTotalesEnRango(const Universal::Totales& t);

// The tables of a yearly file, in lower case.
QSet<QString> ventasDiaTablas(platform::Database& db, const QString& alias);

// The documents of one type of one yearly file.
bool ventasDiaTipo(platform::Database& db, int ano, const QString& alias, const QSet<QString>& tablas, const QString& tipo,
                   const QDate& desde, const QDate& hasta, const std::optional<QString>& serie, VentasDiaLectura& l,
                   std::vector<Documento>& salida, const QList<qint64>* numeros = nullptr);

} // namespace Ventas_Dia
