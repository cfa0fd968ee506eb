#include "sales/Ventas_Dia.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <span>
#include <unordered_map>

#include "dialogs/Monedas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "masters/FPago.h"
#include "masters/Impuestos.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/query.h"
#include "platform/sql_functions.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Cobros_Lineas.h"
#include "sales/Cobros_Registro.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Ventas_Lectura.h"

namespace Ventas_Dia {

namespace {

// What the record holds of one document on one day. (The figures the passes over a year's
// entries look at come first, together: each pass reads as few of their bytes as it can.)
struct VentasDiaEntrada {
    qint64 venta = 0;
    QDate dia;
    qint32 previa = -1;      // the entry of the same document on another day, read before
    // What the day sold of it line by line (its place among those read; -1: its stored lines in
    // proportion), and how many documents' entries it gathers.
    qint32 lineas = -1;
    qint32 aportes = 0;
    bool conVenta = false;     // the day holds a sale row of it, not payments alone
    bool soloLineas = false;   // its day changed its lines alone: listed all the same
    bool devuelve = false;     // gathers the holder's own entry of the day with those of its sources
    std::vector<Parte> partes;
    Cobros_Registro::Clave doc;
    qint64 fila = 0;         // the record's row it was first read from (its customer and hour; -1: none)
    QString cliente, hora;
    bool vacia() const
    {
        return !soloLineas && venta == 0 && std::all_of(partes.begin(), partes.end(), [](const Parte& p) { return p.Centimos == 0; });
    }
};

// A document as the record's keys compare it: its type and series in lower case.
struct VentasDiaDoc {
    int ano = 0;
    QString tipo;
    qint64 numero = 0;
    QString serie;
    bool operator==(const VentasDiaDoc&) const = default;
};

size_t qHash(const VentasDiaDoc& k, size_t seed = 0) noexcept
{
    return qHashMulti(seed, k.ano, k.tipo, k.numero, k.serie);
}

// A text in lower case; the record's types without building a text each time.
QString ventasDiaMinusculas(const QString& t)
{
    static const QString ticket = QStringLiteral("ticket"), alb = QStringLiteral("alb"), fact = QStringLiteral("fact");
    if (t.isLower())
        return t;
    if (t == QLatin1String("Ticket"))
        return ticket;
    if (t == QLatin1String("Fact"))
        return fact;
    if (t == QLatin1String("Alb"))
        return alb;
    return t.toLower();
}

VentasDiaDoc ventasDiaDoc(int ano, const QString& tipo, qint64 numero, const QString& serie)
{
    return {ano, ventasDiaMinusculas(tipo), numero, ventasDiaMinusculas(serie)};
}

VentasDiaDoc ventasDiaDoc(const Cobros_Registro::Clave& c)
{
    return ventasDiaDoc(c.Ano, c.Tipo, c.Numero, c.Serie);
}

// Whether two texts are equal, the same shared text or two empty ones told without comparing.
bool ventasDiaIguales(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.size() == 0 || a.constData() == b.constData() || a == b);
}

// A place per document (-1: none), found by year, type and series, then by number: numbers are
// given in order from 1, so each series keeps a list by number; a number far beyond is kept apart.
class VentasDiaIndice {
public:
    qint32 lee(int ano, const QString& tipo, qint64 numero, const QString& serie)
    {
        if (numero < 0 || numero >= kVentasDiaIndiceMax)
            return m_otros.value(ventasDiaDoc(ano, tipo, numero, serie), -1);
        const std::vector<qint32>& lugares = serie_(ano, tipo, serie);
        return std::size_t(numero) < lugares.size() ? lugares[std::size_t(numero)] : -1;
    }
    qint32 lee(const Cobros_Registro::Clave& c) { return lee(c.Ano, c.Tipo, c.Numero, c.Serie); }
    void pon(int ano, const QString& tipo, qint64 numero, const QString& serie, qint32 lugar)
    {
        if (numero < 0 || numero >= kVentasDiaIndiceMax) {
            m_otros.insert(ventasDiaDoc(ano, tipo, numero, serie), lugar);
            return;
        }
        std::vector<qint32>& lugares = serie_(ano, tipo, serie);
        if (std::size_t(numero) >= lugares.size())
            lugares.resize(std::max<std::size_t>(std::size_t(numero) + 1, lugares.size() * 2), -1);
        lugares[std::size_t(numero)] = lugar;
    }
    void pon(const Cobros_Registro::Clave& c, qint32 lugar) { pon(c.Ano, c.Tipo, c.Numero, c.Serie, lugar); }

private:
    static constexpr qint64 kVentasDiaIndiceMax = 1'000'000;
    std::vector<qint32>& serie_(int ano, const QString& tipo, const QString& serie)
    {
        // (the documents of a series mostly come one after another)
        if (m_ultima && m_ultimoAno == ano && ventasDiaIguales(m_ultimoTipo, tipo) && ventasDiaIguales(m_ultimaSerie, serie))
            return *m_ultima;
        m_ultimoAno = ano;
        m_ultimoTipo = tipo;
        m_ultimaSerie = serie;
        m_ultima = &m_series[ventasDiaDoc(ano, tipo, 0, serie)];
        return *m_ultima;
    }
    // (a value's place stays while others are added: the last one found is kept)
    struct Hash {
        std::size_t operator()(const VentasDiaDoc& k) const noexcept { return qHash(k); }
    };
    std::unordered_map<VentasDiaDoc, std::vector<qint32>, Hash> m_series;
    QHash<VentasDiaDoc, qint32> m_otros;
    std::vector<qint32>* m_ultima = nullptr;
    int m_ultimoAno = 0;
    QString m_ultimoTipo, m_ultimaSerie;
};

// The stored documents a reading took, each found by its year, type, number and series.
struct VentasDiaGuardados {
    std::vector<Documento> docs;
    VentasDiaIndice lugar;
    qint32 lee(const Cobros_Registro::Clave& c) { return lugar.lee(c); }
    void pon(int ano, const QString& tipo, Documento&& d)
    {
        const qint32 i = lugar.lee(ano, tipo, d.Numero, d.Serie);
        if (i >= 0) {
            docs[std::size_t(i)] = std::move(d);
            return;
        }
        lugar.pon(ano, tipo, d.Numero, d.Serie, qint32(docs.size()));
        docs.push_back(std::move(d));
    }
};

// A text's leading whole number as the file casts it to one (spaces, then a sign and digits; 0
// when none).
qint64 ventasDiaEntero(QByteArrayView t)
{
    qsizetype i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r')))
        ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negativo = t[i++] == '-';
    qint64 n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        n = n < 1'000'000'000'000 ? n * 10 + (t[i] - '0') : n;   // (beyond any date: kept large)
    return negativo ? -n : n;
}

// The record's rows of [Desde, Hasta) in stored order, payments on account left out, amounts in
// the active currency. The rows a save writes for a document come together: each row tells
// whether it is of the document and day of the one before.
class VentasDiaFilas {
public:
    // `o`: the rows of the types it asks alone (else of every type; the caller tells the types).
    // `hora`, `cliente`: those texts read (else empty); `ventas`: the sale rows alone.
    bool abre(platform::Database& db, const QDate& Desde, const QDate& Hasta, bool hora, bool cliente, const Opciones* o = nullptr,
              bool ventas = false)
    {
        if (o && o->Tickets && o->Albaranes && o->Facturas)
            o = nullptr;
        // A long range reads the record through in stored order, its dates ("yyyyMMdd") compared
        // as bytes; a short one by the date index.
        const bool largo = Desde.daysTo(Hasta) > kVentasDiaDiasIndice;
        const QString fecha = largo ? QStringLiteral("Fecha COLLATE BINARY") : QStringLiteral("Fecha");
        QStringList tipos;
        if (o) {
            if (o->Tickets)
                tipos << QStringLiteral("'Ticket'");
            if (o->Albaranes)
                tipos << QStringLiteral("'Alb'");
            if (o->Facturas)
                tipos << QStringLiteral("'Fact'");
        }
        // (a day's rows come by the date index in stored order already; the columns not asked for
        // left out, each asked one's place kept)
        QString columnas = QStringLiteral("Fecha, Ano, Tipo, Numero, Serie, Clase, ") + Cobros_Registro::Columna_Importe();
        int lugar = 7;
        if (!ventas) {
            columnas += QStringLiteral(", Forma, Banco, Cobrado, Efectivo, Vale");
            lugar += 5;
        }
        const auto anade = [&](bool si, const char* columna) {
            if (!si)
                return -1;
            columnas += QStringLiteral(", ") + QLatin1String(columna);
            return lugar++;
        };
        m_colHora = anade(hora, "Hora");
        m_colCliente = anade(cliente, "Cliente");
        m_colFila = anade(true, "rowid");
        // A long range holding every row of the record (its date index tells it at once): the dates
        // compared here, as bytes, each text once (consecutive rows mostly share theirs).
        const QString desde = Desde.toString(QStringLiteral("yyyyMMdd")), hasta = Hasta.toString(QStringLiteral("yyyyMMdd"));
        m_fechasAqui = false;
        if (largo) {
            auto fuera = db.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Cobros WHERE Fecha < ?) OR EXISTS (SELECT 1 FROM Cobros "
                                                   "WHERE Fecha >= ?)"));
            m_fechasAqui = fuera && fuera->bind({desde, hasta}) && fuera->next() && fuera->integer(0) == 0;
            m_desde = desde.toUtf8();
            m_hasta = hasta.toUtf8();
        }
        m_q = db.prepare(QStringLiteral("SELECT %1 FROM Cobros%2 WHERE %6%3 AND %4%5")
                             .arg(columnas, largo ? QStringLiteral(" NOT INDEXED") : QString(),
                                  m_fechasAqui ? QStringLiteral("1") : QStringLiteral("%1 >= ? AND %1 < ?").arg(fecha),
                                  o ? QStringLiteral("Tipo IN (%1)").arg(tipos.isEmpty() ? QStringLiteral("NULL") : tipos.join(u','))
                                    : QStringLiteral("Tipo IS NOT NULL"),
                                  Desde.daysTo(Hasta) == 1 ? QString() : QStringLiteral(" ORDER BY rowid"),
                                  ventas ? QStringLiteral("Clase = 0 AND ") : QString()));
        return m_q && m_q->bind(m_fechasAqui ? QVariantList {} : QVariantList {desde, hasta});
    }

    bool siguiente()
    {
        static const std::array<QString, 4> tipos {QString(), QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")};
        while (m_q->next()) {
            // (the sales' types told by their bytes, one shared text each; any other read as stored)
            const QByteArrayView bytes = m_q->utf8(2);
            const int codigo = bytes == "Ticket" ? 1 : bytes == "Alb" ? 2 : bytes == "Fact" ? 3 : 0;
            const QString tipo = codigo > 0 ? tipos[std::size_t(codigo)] : m_q->text(2);
            if (codigo == 0 && tipo.compare(Cobros_Registro::kTipoEntrega, Qt::CaseInsensitive) == 0)
                continue;
            // (consecutive rows mostly share their date's text: read again only when it changes)
            const QByteArrayView fechaTexto = m_q->utf8(0);
            const bool otraFecha = !m_hay || QByteArrayView(m_fechaLeida) != fechaTexto;
            if (otraFecha) {
                m_fechaLeida = fechaTexto.toByteArray();
                // (as the file compares them: a date that is no text is out of range)
                m_enRango = !m_fechasAqui
                            || (!fechaTexto.isNull() && fechaTexto >= QByteArrayView(m_desde) && fechaTexto < QByteArrayView(m_hasta));
                // (a date stored as "yyyyMMdd"; any other text is no date)
                const qint64 fecha = ventasDiaEntero(fechaTexto);
                m_fecha = fecha > 0 && fecha <= 99991231 ? QDate(int(fecha / 10000), int(fecha / 100 % 100), int(fecha % 100))
                                                                     : QDate();
            }
            if (!m_enRango)
                continue;
            const int ano = int(m_q->integer(1));
            const qint64 numero = m_q->integer(3);
            const QString serie = m_textos(*m_q, 4);
            m_mismo = m_hay && numero == m_numero && ano == m_ano && !otraFecha && ventasDiaIguales(tipo, m_tipo)
                      && ventasDiaIguales(serie, m_serie);
            if (!m_mismo) {
                m_ano = ano;
                m_tipo = tipo;
                m_numero = numero;
                m_serie = serie;
            }
            m_hay = true;
            return true;
        }
        return false;
    }

    bool ok() const { return m_q->lastErrorKind() == platform::DbError::None; }
    bool mismo() const { return m_mismo; }
    const QDate& fecha() const { return m_fecha; }
    int ano() const { return m_ano; }
    const QString& tipo() const { return m_tipo; }
    qint64 numero() const { return m_numero; }
    const QString& serie() const { return m_serie; }
    int clase() const { return int(m_q->integer(5)); }
    qint64 centimos() const { return m_q->integer(6); }
    // The part of a payment row, the method's and the bank's texts shared while they repeat, as
    // they mostly do.
    Parte parte()
    {
        Parte p = Cobros_Registro::Lee_Parte(*m_q, 7, m_textos(*m_q, 7), m_textos(*m_q, 8));
        p.Centimos = centimos();
        return p;
    }
    QString hora() { return m_colHora >= 0 ? m_textos(*m_q, m_colHora) : QString(); }
    QString cliente() { return m_colCliente >= 0 ? m_textos(*m_q, m_colCliente) : QString(); }
    qint64 fila() const { return m_q->integer(m_colFila); }

private:
    std::unique_ptr<platform::Query> m_q;
    VentasDiaTextos m_textos;
    bool m_hay = false, m_mismo = false;
    int m_colHora = -1, m_colCliente = -1, m_colFila = -1;
    bool m_fechasAqui = false, m_enRango = true;
    QByteArray m_fechaLeida, m_desde, m_hasta;
    QString m_tipo, m_serie;
    QDate m_fecha;
    int m_ano = 0;
    qint64 m_numero = 0;
};

// Which document each one was passed into (Cobros_Paso), read in one pass.
std::optional<QHash<VentasDiaDoc, Cobros_Registro::Clave>> ventasDiaPasos(platform::Database& db)
{
    QHash<VentasDiaDoc, Cobros_Registro::Clave> pasos;
    auto q = db.prepare(QStringLiteral("SELECT Ano, Tipo, Numero, Serie, Ano_Destino, Tipo_Destino, Numero_Destino, Serie_Destino "
                                       "FROM Cobros_Pasos"));
    if (!q || !q->bind({}))
        return std::nullopt;
    while (q->next())
        pasos.insert(ventasDiaDoc(int(q->integer(0)), q->text(1), q->integer(2), q->text(3)),
                     {int(q->integer(4)), q->text(5), q->integer(6), q->text(7)});
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return pasos;
}

int ventasDiaOrdenTipo(const QString& tipo)
{
    return tipo == QLatin1String("Ticket") ? 0 : tipo == QLatin1String("Alb") ? 1 : 2;
}

// The documents by type (tickets, delivery notes, invoices), then by year, each group in the order
// it came: their places sorted, then each moved once.
void ventasDiaOrdena(std::vector<Documento>& documentos)
{
    std::vector<std::pair<std::pair<int, int>, std::size_t>> orden;
    orden.reserve(documentos.size());
    bool ordenados = true;
    for (std::size_t i = 0; i < documentos.size(); ++i) {
        orden.push_back({{ventasDiaOrdenTipo(documentos[i].Tipo), documentos[i].Ano}, i});
        ordenados = ordenados && (i == 0 || !(orden[i].first < orden[i - 1].first));
    }
    if (ordenados)
        return;
    std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Documento> salida;
    salida.reserve(documentos.size());
    for (const auto& [clave, i] : orden)
        salida.push_back(std::move(documentos[i]));
    documentos = std::move(salida);
}

// Units in the share `k` of a line that holds `Cantidad`: to the decimals it holds (whole units of
// a line of whole units), never a share of a price.
QString ventasDiaUnidades(const QString& Cantidad, double k)
{
    const QString guardada = Basico::Numero_SQL(platform::textValue(Cantidad));
    const qsizetype punto = guardada.indexOf(u'.');
    if (guardada.contains(u'E', Qt::CaseInsensitive))
        return Basico::Numero_SQL(platform::textValue(guardada) * k);
    const int decimales = punto < 0 ? 0 : int(guardada.size() - punto - 1);
    const double escala = std::pow(10.0, decimales);
    return Basico::Numero_SQL(std::round(platform::textValue(guardada) * k * escala) / escala);
}

// A stored document's lines and base for the part of its payable a day holds.
void ventasDiaParte(Documento& d, qint64 pagable)
{
    if (pagable == d.A_Pagar)
        return;
    const double k = pagable == 0 ? 0 : double(d.A_Pagar) / double(pagable);
    d.Base = std::llround(double(d.Base) * k);
    for (Linea& l : d.Lineas) {
        l.Importe = Monedas::Redondea_Decimales(l.Importe * k, 2);
        l.Cantidad = ventasDiaUnidades(l.Cantidad, k);
    }
    if (k == 0)
        d.Lineas.clear();
}

// At least how many documents of one type of a yearly file a reading names for its range of that
// file to be read through (by the date index, a long range in stored order): fewer are looked up
// by number.
constexpr qsizetype kVentasDiaLeeRango = 64;

// What reading the stored documents of a whole range told of those the record does not know: the
// types of the yearly files read through, and their documents that the record's pass did not
// meet.
struct VentasDiaRevision {
    VentasDiaIndice* conocidos = nullptr;
    QSet<std::pair<int, QString>> leidos;
    std::vector<std::tuple<int, QString, qint64, QString>> otros;
};

// The stored documents of `numeros` of one type of a yearly file, into `guardados` by
// ventasDiaDoc: many read with the documents the file holds in [desde, hasta) in one pass (the
// others passed over), the rest (or a few) by number, a few hundred at a time.
bool ventasDiaLeeGuardados(platform::Database& db, int ano, const QString& alias, const QSet<QString>& tablas, const QString& tipo,
                           const QList<qint64>& numeros, const QDate& desde, const QDate& hasta, VentasDiaLectura& l,
                           VentasDiaGuardados& guardados, VentasDiaRevision& revision)
{
    bool ok = true;
    QList<qint64> faltan = numeros;
    const QDate inicio = std::max(desde, QDate(ano, 1, 1)), fin = std::min(hasta, QDate(ano + 1, 1, 1));
    if (numeros.size() >= kVentasDiaLeeRango && inicio < fin) {
        // Each number asked: 0, 1 once read.
        VentasDiaIndice buscados;
        for (const qint64 n : numeros)
            buscados.pon(ano, tipo, n, QString(), 0);
        // Read into their place at once; those not asked are taken out after.
        std::vector<Documento>& docs = guardados.docs;
        const std::size_t primero = docs.size();
        docs.reserve(primero + std::size_t(numeros.size()) + std::size_t(numeros.size()) / 4);
        ok = ventasDiaTipo(db, ano, alias, tablas, tipo, inicio, fin, std::nullopt, l, docs);
        // Every document of the range read: those the record's pass did not meet are looked up.
        const bool revisa = ok && inicio == desde && fin == hasta && revision.conocidos;
        if (revisa)
            revision.leidos.insert({ano, tipo});
        std::size_t j = primero;
        for (std::size_t i = primero; i < docs.size(); ++i) {
            Documento& d = docs[i];
            if (revisa && revision.conocidos->lee(ano, tipo, d.Numero, d.Serie) < 0)
                revision.otros.emplace_back(ano, tipo, d.Numero, d.Serie);
            if (buscados.lee(ano, tipo, d.Numero, QString()) < 0)
                continue;
            buscados.pon(ano, tipo, d.Numero, QString(), 1);
            // (the same document met again takes the place of the first)
            const qint32 antes = guardados.lugar.lee(ano, tipo, d.Numero, d.Serie);
            if (antes >= 0) {
                docs[std::size_t(antes)] = std::move(d);
                continue;
            }
            guardados.lugar.pon(ano, tipo, d.Numero, d.Serie, qint32(j));
            if (i != j)
                docs[j] = std::move(d);
            ++j;
        }
        docs.erase(docs.begin() + std::ptrdiff_t(j), docs.end());
        faltan.clear();
        for (qint64 n : numeros)
            if (buscados.lee(ano, tipo, n, QString()) != 1)
                faltan << n;
    }
    for (qsizetype i = 0; i < faltan.size(); i += 400) {
        const QList<qint64> parte = faltan.mid(i, 400);
        std::vector<Documento> leidos;
        ok = ventasDiaTipo(db, ano, alias, tablas, tipo, inicio, fin, std::nullopt, l, leidos, &parte) && ok;
        for (Documento& d : leidos)
            guardados.pon(ano, tipo, std::move(d));
    }
    return ok;
}

// Whether the range holds a document of the types asked that the record does not know, nor as
// passed on (an unreadable year counts as one: the stored reading names it). Those `conocidos`
// names (the documents of the range's rows of the record) are known; any other stored in the
// range is looked up.
bool ventasDiaHayDesconocidos(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                              const Opciones& o, VentasDiaIndice& conocidos, const VentasDiaRevision* revision = nullptr)
{
    std::unique_ptr<platform::Query> busca;
    // Whether the record knows the document or holds it as passed on.
    const auto conocido = [&db, &busca](int ano, const QString& tipo, qint64 numero, const QString& serie) {
        if (!busca)
            busca = db.prepare(QStringLiteral(
                "SELECT EXISTS (SELECT 1 FROM Cobros c WHERE c.Numero = ? AND c.Serie = ? AND c.Ano = ? AND c.Tipo = ?) "
                "OR EXISTS (SELECT 1 FROM Cobros_Pasos p WHERE p.Numero = ? AND p.Serie = ? AND p.Ano = ? AND p.Tipo = ?) "
                "OR EXISTS (SELECT 1 FROM Cobros_Pasos p WHERE p.Numero_Destino = ? AND p.Serie_Destino = ? AND "
                "p.Ano_Destino = ? AND p.Tipo_Destino = ?)"));
        const QVariantList clave {numero, serie, ano, tipo};
        return busca && busca->bind(clave + clave + clave) && busca->next() && busca->integer(0) != 0;
    };
    // (those of a type read through already: the documents of it the record's pass did not meet)
    if (revision)
        for (const auto& [ano, tipo, numero, serie] : revision->otros)
            if ((!Serie || platform::sqlfunctions::compareTexts(serie.toUtf8(), Serie->toUtf8()) == 0) && !conocido(ano, tipo, numero, serie))
                return true;
    for (int ano = Desde.year(); ano <= Hasta.addDays(-1).year(); ++ano) {
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!alias)
            return true;
        if (alias->isEmpty())
            continue;
        const QSet<QString> tablas = ventasDiaTablas(db, *alias);
        for (const char* t : {"Ticket", "Alb", "Fact"}) {
            const QString tipo = QString::fromLatin1(t);
            const int orden = ventasDiaOrdenTipo(tipo);
            if ((orden == 0 && !o.Tickets) || (orden == 1 && !o.Albaranes) || (orden == 2 && !o.Facturas)
                || !tablas.contains(QStringLiteral("gral") + tipo.toLower()) || (revision && revision->leidos.contains({ano, tipo})))
                continue;
            // (a long range reads the file through)
            auto q = db.prepare(QStringLiteral("SELECT Numero, Serie FROM %1.Gral%2 g%4 WHERE g.Fecha >= ? AND g.Fecha < ? %3")
                                    .arg(*alias, tipo, Serie ? QStringLiteral("AND g.Serie = ?") : QString(),
                                         Desde.daysTo(Hasta) > kVentasDiaDiasIndice ? QStringLiteral(" NOT INDEXED") : QString()));
            QVariantList valores {Desde.toString(kVentasDiaFecha), Hasta.toString(kVentasDiaFecha)};
            if (Serie)
                valores << *Serie;
            if (!q || !q->bind(valores))
                return true;
            while (q->next()) {
                const qint64 numero = q->integer(0);
                const QString serie = q->text(1);
                if (conocidos.lee(ano, tipo, numero, serie) < 0 && !conocido(ano, tipo, numero, serie))
                    return true;
            }
            if (q->lastErrorKind() != platform::DbError::None)
                return true;
        }
    }
    return false;
}

} // namespace

namespace {

// A deleted document's text kept without its withholding (an earlier version wrote none): the
// withholding is what its rates' amounts hold beyond the payable it kept, of the base's sign and
// no larger than it; a difference within a cent a rate is their rounding, no withholding.
void ventasDiaRetencionBorrado(Documento& d)
{
    if (d.Totales.Retencion != 0 || d.Totales.Tasas.empty())
        return;
    qint64 importes = 0;
    for (const Universal::Tasa_Totales& t : d.Totales.Tasas) {
        const auto c = Centimos(t.Importe);
        if (!c)
            return;
        importes += *c;
    }
    const qint64 retencion = importes - d.A_Pagar;
    if (std::llabs(retencion) <= qint64(d.Totales.Tasas.size()) || (retencion > 0) != (d.Base > 0)
        || std::llabs(retencion) > std::llabs(d.Base))
        return;
    d.Totales.Retencion = double(retencion) / 100;
    d.Totales.A_Pagar = double(d.A_Pagar) / 100;
}

bool ventasDiaAlbaranesDebidos(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                               const Opciones& base, const std::function<void(const Documento&)>& cada);
} // namespace

bool Vendido_Ese_Dia(const Documento& d)
{
    return !d.Solo_Cobro && !d.Dia_Del_Borrado && (!d.Fecha_Documento.isValid() || d.Fecha_Documento == d.Fecha);
}

std::vector<Universal::Tasa_Totales> Tasas_Vendidas(const Documento& d)
{
    std::vector<Universal::Tasa_Totales> r = d.Totales.Tasas;
    if (d.Pagable == d.A_Pagar)
        return r;
    const double k = d.Pagable == 0 ? 0 : double(d.A_Pagar) / double(d.Pagable);
    for (Universal::Tasa_Totales& t : r) {
        t.Base *= k;
        t.Iva *= k;
        t.Recargo *= k;
        t.Importe *= k;
    }
    return r;
}

std::optional<QHash<qint64, std::vector<Universal::Tasa_Totales>>> Ventas_Propias(platform::Database& db, int Ano, const QString& Tipo,
                                                                                  const QString& Serie, const QList<qint64>& Numeros)
{
    QHash<qint64, std::vector<Universal::Tasa_Totales>> r;
    if (Numeros.isEmpty() || !Cobros_Registro::Hay_Registro(db))
        return r;
    // Each document, and the delivery notes whose sales it holds through quotes and notes (no
    // ticket or invoice between, which declares its own): their days are its own sale too.
    const auto clave = [](int ano, const QString& tipo, qint64 numero, const QString& serie) {
        return QStringLiteral("%1|%2|%3|").arg(ano).arg(tipo).arg(numero) + serie;
    };
    QHash<QString, qint64> de;   // by key: the number of the document it is counted for
    std::vector<Cobros_Registro::Clave> claves;
    const QSet<qint64> buscados(Numeros.cbegin(), Numeros.cend());
    for (const qint64 n : buscados) {
        de.insert(clave(Ano, Tipo, n, Serie), n);
        claves.push_back({Ano, Tipo, n, Serie});
    }
    if (db.tableExists(Cobros_Registro::kTablaPasos)) {
        // (UNION: a damaged record that loops ends)
        auto q = db.prepare(QStringLiteral("WITH RECURSIVE arriba(Ano, Tipo, Numero, Serie) AS ("
                                           "SELECT Ano, Tipo, Numero, Serie FROM %1 WHERE Ano_Destino = ? AND Tipo_Destino = ? "
                                           "AND Numero_Destino = ? AND Serie_Destino = ? "
                                           "UNION SELECT p.Ano, p.Tipo, p.Numero, p.Serie FROM %1 p JOIN arriba a ON p.Ano_Destino = a.Ano "
                                           "AND p.Tipo_Destino = a.Tipo AND p.Numero_Destino = a.Numero AND p.Serie_Destino = a.Serie "
                                           "WHERE a.Tipo NOT IN ('Ticket', 'Fact')) "
                                           "SELECT Ano, Tipo, Numero, Serie FROM arriba WHERE Tipo = 'Alb'")
                                .arg(Cobros_Registro::kTablaPasos));
        if (!q)
            return std::nullopt;
        for (const qint64 n : buscados) {
            if (!q->bind({Ano, Tipo, n, Serie}))
                return std::nullopt;
            while (q->next()) {
                const Cobros_Registro::Clave c {int(q->integer(0)), q->text(1), q->integer(2), q->text(3)};
                const QString k = clave(c.Ano, c.Tipo, c.Numero, c.Serie);
                if (!de.contains(k)) {
                    de.insert(k, n);
                    claves.push_back(c);
                }
            }
        }
    }
    // The days the record holds of them (a day that changed lines alone too).
    QDate desde, hasta;
    for (const QString& tabla : {QStringLiteral("Cobros"), Cobros_Lineas::kTabla}) {
        if (!db.tableExists(tabla))
            continue;
        auto q = db.prepare(QStringLiteral("SELECT MIN(Fecha), MAX(Fecha) FROM %1 WHERE Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ? "
                                           "AND length(Fecha) = 8")
                                .arg(tabla));
        if (!q)
            return std::nullopt;
        for (const Cobros_Registro::Clave& c : claves) {
            if (!q->bind({c.Ano, c.Tipo, c.Numero, c.Serie}) || !q->next())
                return std::nullopt;
            for (int k = 0; k < 2; ++k) {
                const QDate dia = QDate::fromString(q->text(k), QStringLiteral("yyyyMMdd"));
                if (!dia.isValid())
                    continue;
                if (!desde.isValid() || dia < desde)
                    desde = dia;
                if (!hasta.isValid() || dia > hasta)
                    hasta = dia;
            }
        }
    }
    if (!desde.isValid())
        return r;
    Opciones o;
    o.Llevados = true;
    o.Pagos = false;
    o.Hora = o.Cliente = o.Vendedor = false;
    o.Cada = [&](const Documento& d) {
        if (d.Numero == 0 || d.Solo_Cobro || d.Dia_Del_Borrado)
            return;
        const auto n = de.constFind(clave(d.Ano, d.Tipo, d.Numero, d.Serie));
        if (n == de.cend())
            return;
        std::vector<Universal::Tasa_Totales>& suma = r[*n];
        for (const Universal::Tasa_Totales& t : Tasas_Vendidas(d)) {
            auto it = std::find_if(suma.begin(), suma.end(), [&t](const Universal::Tasa_Totales& x) {
                return x.Tasa == t.Tasa && x.Tasa_Recargo == t.Tasa_Recargo;
            });
            if (it == suma.end()) {
                suma.push_back(t);
                continue;
            }
            it->Base += t.Base;
            it->Iva += t.Iva;
            it->Recargo += t.Recargo;
            it->Importe += t.Importe;
        }
    };
    const Resultado leidos = Lee(db, desde, hasta.addDays(1), std::nullopt, o);
    if (!leidos.No_Leidos.isEmpty())
        return std::nullopt;
    return r;
}

Resultado Lee(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie, const Opciones& o)
{
    if (!Cobros_Registro::Hay_Registro(db))
        return Lee_Guardados(db, Desde, Hasta, Serie, o);
    Resultado r;
    if (!Desde.isValid() || !Hasta.isValid() || Desde >= Hasta)
        return r;
    const auto noLeido = [&] {
        for (int ano = Desde.year(); ano <= Hasta.addDays(-1).year(); ++ano)
            r.No_Leidos << ano;
        return r;
    };
    // The record's rows by document and day, in the order first met.
    std::vector<VentasDiaEntrada> leidas;
    VentasDiaIndice conocidos;   // the documents the rows name: the last entry of each
    const auto suma = [](VentasDiaEntrada& e, const Parte& parte, bool venta, qint64 centimos) {
        if (venta) {
            e.venta += centimos;
            return;
        }
        const auto p = std::find_if(e.partes.begin(), e.partes.end(), [&parte](const Parte& q) {
            return q.Forma == parte.Forma && q.Banco == parte.Banco && q.Cobrado == parte.Cobrado;
        });
        if (p == e.partes.end()) {
            e.partes.push_back(parte);
            e.partes.back().Centimos = centimos;
        } else {
            p->Centimos += centimos;
        }
    };
    // (the record's rows come in the active currency: it keeps both)
    // A series is the one of the document holding the sale now: every row is read, then sorted
    // by its holder. A sale row of nothing in the active currency (the other one's rounding) sells
    // nothing that day.
    // No payments asked: the sale rows alone (a day of a document with none only took money, which
    // is left out; one whose sales add up to nothing is looked at below).
    const bool soloVentas = !o.Pagos;
    // The customer and hour of an entry only tell a document no longer stored (or carried): read
    // afterwards, from the row each entry was first read from, for those alone.
    const bool textosLuego = !o.Llevados && (o.Hora || o.Cliente);
    if (Desde.daysTo(Hasta) > kVentasDiaDiasIndice) {
        // (room for a long range's entries at once, at most one a row: room never used costs no
        // memory)
        const QVariant n = db.scalar(QStringLiteral("SELECT MAX(rowid) FROM Cobros"));
        leidas.reserve(std::size_t(std::clamp<qint64>(n.toLongLong() / (soloVentas ? 2 : 1), 0, 250'000)));
    }
    {
        VentasDiaFilas filas;
        // (each sale under the document that made it: the rows of the types asked alone)
        if (!filas.abre(db, Desde, Hasta, o.Hora && !textosLuego, o.Cliente && !textosLuego, o.Titular ? nullptr : &o, soloVentas))
            return noLeido();
        std::size_t actual = 0;
        while (filas.siguiente()) {
            // A document's rows of a day mostly come together.
            if (!filas.mismo()) {
                const qint32 ultima = conocidos.lee(filas.ano(), filas.tipo(), filas.numero(), filas.serie());
                qint32 i = ultima;
                while (i >= 0 && leidas[std::size_t(i)].dia != filas.fecha())
                    i = leidas[std::size_t(i)].previa;
                if (i < 0) {
                    i = qint32(leidas.size());
                    VentasDiaEntrada& n = leidas.emplace_back();
                    n.dia = filas.fecha();
                    n.doc = {filas.ano(), filas.tipo(), filas.numero(), filas.serie()};
                    n.cliente = filas.cliente();
                    n.hora = filas.hora();
                    n.fila = filas.fila();
                    n.previa = ultima;
                    conocidos.pon(filas.ano(), filas.tipo(), filas.numero(), filas.serie(), i);
                }
                actual = std::size_t(i);
            }
            VentasDiaEntrada& e = leidas[actual];
            // (the sale rows alone: no class read)
            const bool venta = soloVentas || filas.clase() == 0;
            if (venta) {
                const qint64 centimos = filas.centimos();
                e.conVenta = e.conVenta || centimos != 0;
                e.venta += centimos;
            } else {
                const Parte p = filas.parte();
                suma(e, p, false, p.Centimos);
            }
        }
        if (!filas.ok())
            return noLeido();
    }
    // The days of documents changed on a later day: what each sold line by line (one held over
    // several days: its share of what it held then).
    struct VentasDiaLineas {
        Documento d;
        bool varios = false;
    };
    std::vector<VentasDiaLineas> diasLineas;
    if (o.Totales || o.Lineas || o.Hora || o.Cliente || o.Vendedor) {
        QHash<std::pair<VentasDiaDoc, qint64>, qint32> porDia;   // by Julian day, 0 for several days
        std::vector<std::tuple<QDate, Cobros_Registro::Clave, qint32>> conLineas;   // the days that changed lines
        if (!Cobros_Lineas::Lee(db, Desde, Hasta, [&](const QDate& dia, const Cobros_Registro::Clave& c, Documento&& d) {
                porDia.insert({ventasDiaDoc(c), dia.isValid() ? dia.toJulianDay() : 0}, qint32(diasLineas.size()));
                if (dia.isValid() && !d.Lineas.empty())
                    conLineas.emplace_back(dia, c, qint32(diasLineas.size()));
                diasLineas.push_back({std::move(d), !dia.isValid()});
            }))
            return noLeido();
        if (!porDia.isEmpty())
            for (VentasDiaEntrada& e : leidas) {
                const VentasDiaDoc k = ventasDiaDoc(e.doc);
                auto it = porDia.constFind({k, e.dia.toJulianDay()});
                if (it == porDia.cend())
                    it = porDia.constFind({k, 0});
                if (it != porDia.cend())
                    e.lineas = *it;
            }
        // A day that changed a document's lines and no amount of it (an article for another of
        // the same price) has no row of the record: it lists those lines, selling nothing.
        std::unique_ptr<platform::Query> primera;
        for (const auto& [dia, c, lugar] : conLineas) {
            const qint32 ultima = conocidos.lee(c);
            qint32 i = ultima;
            while (i >= 0 && leidas[std::size_t(i)].dia != dia)
                i = leidas[std::size_t(i)].previa;
            if (o.Albaranes_Cobrados && c.Tipo == QLatin1String("Alb"))
                continue;
            if (i >= 0) {
                // (a row of that day selling nothing in this currency, or payments alone: it sold
                // those lines all the same)
                leidas[std::size_t(i)].conVenta = true;
                leidas[std::size_t(i)].soloLineas = true;
                continue;
            }
            // (its customer and hour, once no longer stored, from its first row: none for one
            // whose sales are all of the documents it gathers)
            if (!primera)
                primera = db.prepare(QStringLiteral("SELECT MIN(rowid) FROM Cobros WHERE Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ?"));
            if (!primera || !primera->bind({c.Ano, c.Tipo, c.Numero, c.Serie}) || !primera->next())
                return noLeido();
            VentasDiaEntrada& n = leidas.emplace_back();
            n.dia = dia;
            n.doc = c;
            n.conVenta = true;
            n.soloLineas = true;
            n.fila = primera->isNull(0) ? -1 : primera->integer(0);
            n.previa = ultima;
            n.lineas = lugar;
            conocidos.pon(c, qint32(leidas.size() - 1));
        }
    }
    // A day whose own sales of a document add up to nothing and whose lines of it cancel (changed
    // and changed back) sold nothing of it: it only moved money, as a day of payments alone, in
    // either reading. (Documents whose sales cancel only once gathered under one, as a sale and
    // its return grouped, are a sale of that one.)
    for (VentasDiaEntrada& e : leidas)
        if (e.conVenta && e.venta == 0 && !e.soloLineas && (e.lineas < 0 || diasLineas[std::size_t(e.lineas)].d.Lineas.empty()))
            e.conVenta = false;
    // Two documents' lines of a day gathered under the one holding their sales: their sum when
    // both were kept line by line, else the holder's stored lines in proportion.
    const auto juntaLineas = [&diasLineas](qint32 a, qint32 b) -> qint32 {
        if (a < 0 || b < 0 || diasLineas[std::size_t(a)].varios || diasLineas[std::size_t(b)].varios)
            return -1;
        VentasDiaLineas suma {diasLineas[std::size_t(a)].d, false};
        Cobros_Lineas::Suma(suma.d, diasLineas[std::size_t(b)].d);
        diasLineas.push_back(std::move(suma));
        return qint32(diasLineas.size() - 1);
    };
    // A sale passed on is the sale of the document that holds it now, on the day it was made; the
    // document it was made as is listed apart (Llevado) only when asked.
    QHash<VentasDiaDoc, std::optional<Cobros_Registro::Clave>> titulares;
    const auto pasos = o.Titular || Serie ? ventasDiaPasos(db) : std::optional(QHash<VentasDiaDoc, Cobros_Registro::Clave>());
    if (!pasos)
        return noLeido();
    // The documents sales were passed into: only those gather the sales of others.
    VentasDiaIndice destinos;
    for (const Cobros_Registro::Clave& d : *pasos)
        destinos.pon(d, 1);
    const auto titular = [&pasos, &titulares](const Cobros_Registro::Clave& c) -> std::optional<Cobros_Registro::Clave> {
        if (pasos->isEmpty())
            return std::nullopt;
        const VentasDiaDoc k = ventasDiaDoc(c);
        if (const auto it = titulares.constFind(k); it != titulares.cend())
            return *it;
        std::optional<Cobros_Registro::Clave> t;
        VentasDiaDoc actual = k;
        for (int paso = 0; paso < 64; ++paso) {
            const auto siguiente = pasos->constFind(actual);
            if (siguiente == pasos->cend())
                break;
            // (a quote keeps a sale only until the document made from it sells it)
            if (Cobros_Registro::Es_Venta(siguiente->Tipo))
                t = *siguiente;
            actual = ventasDiaDoc(*siguiente);
        }
        titulares.insert(k, t);
        return t;
    };
    // Each entry gives one at most but with the carried ones apart: made in place over those read.
    // Each under the document that made it, none is carried apart: in place too (no second copy of
    // a year's entries).
    const bool enSitio = !o.Llevados || !o.Titular;
    std::vector<VentasDiaEntrada> aparte;
    std::vector<VentasDiaEntrada>& entradas = enSitio ? leidas : aparte;
    std::size_t hechas = 0;   // the entries made (in place: the first of those read)
    std::vector<bool> llevadas;
    std::vector<bool> reunidas;   // holding the sales of other documents (else of its own alone)
    if (!enSitio)
        aparte.reserve(leidas.size());
    llevadas.reserve(leidas.size());
    reunidas.reserve(leidas.size());
    const auto anade = [&](VentasDiaEntrada&& x, bool llevada, bool reunida) {
        if (!enSitio)
            aparte.push_back(std::move(x));
        else if (&leidas[hechas] != &x)
            leidas[hechas] = std::move(x);
        llevadas.push_back(llevada);
        reunidas.push_back(reunida);
        ++hechas;
    };
    VentasDiaIndice titularesVistos;   // the last holder's entry of each document
    const auto tipoPedido = [&o](const QString& tipo) {
        const int t = ventasDiaOrdenTipo(tipo);
        return (t == 0 && o.Tickets) || (t == 1 && o.Albaranes) || (t == 2 && o.Facturas);
    };
    for (std::size_t k = 0, leidasN = leidas.size(); k < leidasN; ++k) {
        VentasDiaEntrada& e = leidas[k];
        const auto t = o.Titular || Serie ? titular(e.doc) : std::nullopt;
        if (Serie && Cobros_Registro::Serie_Guardada(t ? t->Serie : e.doc.Serie).compare(*Serie, Qt::CaseInsensitive) != 0)
            continue;
        // Each under the document that made it: already one per document and day.
        if (!o.Titular || !t) {
            if (!tipoPedido(e.doc.Tipo))
                continue;
            if (!o.Titular) {
                anade(std::move(e), false, false);
                continue;
            }
        }
        if (t && o.Llevados && tipoPedido(e.doc.Tipo)) {
            aparte.push_back(e);
            llevadas.push_back(true);
            reunidas.push_back(false);
            ++hechas;
        }
        if (!tipoPedido(t ? t->Tipo : e.doc.Tipo))
            continue;
        if (!t && destinos.lee(e.doc) < 0) {
            // Its own holder, which no other gathers into: the entry as read.
            anade(std::move(e), false, false);
            continue;
        }
        // (in place, the holder's new entry may take this one's place)
        const Cobros_Registro::Clave holder = t ? *t : e.doc;
        const QDate dia = e.dia;
        const bool conVenta = e.conVenta;
        const qint64 venta = e.venta;
        const qint32 lineas = e.lineas;
        const bool soloLineas = e.soloLineas;
        const std::vector<Parte> partes = std::move(e.partes);
        const qint32 ultima = titularesVistos.lee(holder);
        qint32 i = ultima;
        while (i >= 0 && entradas[std::size_t(i)].dia != dia)
            i = entradas[std::size_t(i)].previa;
        if (i < 0) {
            i = qint32(hechas);
            VentasDiaEntrada h;
            h.dia = dia;
            h.doc = holder;
            h.cliente = e.cliente;
            h.hora = e.hora;
            h.fila = e.fila;
            h.previa = ultima;
            anade(std::move(h), false, true);
            titularesVistos.pon(holder, i);
        }
        VentasDiaEntrada& destino = entradas[std::size_t(i)];
        destino.soloLineas = destino.soloLineas || soloLineas;
        destino.devuelve = destino.devuelve || !t;
        // (an entry of payments alone, with no lines of its day, sells none: the lines are those
        // of the entries that sold)
        if (conVenta || soloLineas || (lineas >= 0 && !diasLineas[std::size_t(lineas)].varios))
            destino.lineas = destino.aportes++ == 0 ? lineas : juntaLineas(destino.lineas, lineas);
        destino.conVenta = destino.conVenta || conVenta;
        destino.venta += venta;
        for (const Parte& p : partes)
            suma(destino, p, false, p.Centimos);
    }
    entradas.resize(hechas);
    // A day the holder gives back what its sources sold that day, line for line (a carried sale
    // recorded on its source's day), sells nothing of them.
    for (VentasDiaEntrada& e : entradas)
        if (e.devuelve && e.aportes > 1 && e.venta == 0 && e.lineas >= 0 && !diasLineas[std::size_t(e.lineas)].varios
            && diasLineas[std::size_t(e.lineas)].d.Lineas.empty())
            e.conVenta = e.soloLineas = false;
    // The sale rows alone read: an entry whose sales of its day add up to nothing but whose lines
    // do not is kept, as when every row is read, only when its documents' payments of that day do
    // not. Those few days are read again with their payments.
    if (soloVentas) {
        std::map<QDate, std::vector<std::size_t>> vacias;
        for (std::size_t i = 0; i < entradas.size(); ++i)
            if (entradas[i].venta == 0 && entradas[i].conVenta)
                vacias[entradas[i].dia].push_back(i);
        for (const auto& [dia, cuales] : vacias) {
            VentasDiaFilas filas;
            if (!filas.abre(db, dia, dia.addDays(1), false, false, o.Titular ? nullptr : &o))
                return noLeido();
            while (filas.siguiente()) {
                if (filas.clase() == 0)
                    continue;
                const Cobros_Registro::Clave doc {filas.ano(), filas.tipo(), filas.numero(), filas.serie()};
                const VentasDiaDoc propio = ventasDiaDoc(doc);
                std::optional<VentasDiaDoc> suyo;   // the document holding its sales
                for (const std::size_t i : cuales) {
                    if (reunidas[i] && !suyo) {
                        const auto t = titular(doc);
                        suyo = ventasDiaDoc(t ? *t : doc);
                    }
                    if ((reunidas[i] ? *suyo : propio) == ventasDiaDoc(entradas[i].doc)) {
                        const Parte p = filas.parte();
                        suma(entradas[i], p, false, p.Centimos);
                    }
                }
            }
            if (!filas.ok())
                return noLeido();
        }
    }
    {
        std::size_t j = 0;
        for (std::size_t i = 0; i < entradas.size(); ++i)
            if (!entradas[i].vacia()) {
                if (i != j)
                    entradas[j] = std::move(entradas[i]);
                llevadas[j] = llevadas[i];
                ++j;
            }
        entradas.resize(j);
        llevadas.resize(j);
    }
    for (VentasDiaEntrada& e : entradas)
        std::erase_if(e.partes, [](const Parte& p) { return p.Centimos == 0; });
    // A deleted document's last day of rows is the day it was deleted: its deletion dropped what
    // that day held and gave back there what earlier days held.
    std::vector<bool> diasBorrado(entradas.size());
    {
        std::unique_ptr<platform::Query> ultimo;
        QHash<VentasDiaDoc, QString> ultimos;
        for (std::size_t i = 0; i < entradas.size(); ++i) {
            const Cobros_Registro::Clave& c = entradas[i].doc;
            if (!c.Serie.contains(Cobros_Registro::kMarcaBorrado))
                continue;
            const VentasDiaDoc k = ventasDiaDoc(c);
            auto dia = ultimos.constFind(k);
            if (dia == ultimos.cend()) {
                // (one whose money nets to nothing gave back only its lines)
                static const QString kUltimo = QStringLiteral("SELECT MAX(Fecha) AS f FROM Cobros WHERE Ano = ?1 AND Tipo = ?2 AND "
                                                              "Numero = ?3 AND Serie = ?4");
                if (!ultimo)
                    ultimo = db.prepare(db.tableExists(Cobros_Lineas::kTabla)
                                            ? QStringLiteral("SELECT MAX(f) FROM (%1 UNION ALL SELECT MAX(Fecha) FROM Cobros_Lineas WHERE "
                                                             "Ano = ?1 AND Tipo = ?2 AND Numero = ?3 AND Serie = ?4)")
                                                  .arg(kUltimo)
                                            : kUltimo);
                if (!ultimo || !ultimo->bind({c.Ano, c.Tipo, c.Numero, c.Serie}) || !ultimo->next())
                    return noLeido();
                dia = ultimos.insert(k, ultimo->text(0));
            }
            diasBorrado[i] = *dia == entradas[i].dia.toString(QStringLiteral("yyyyMMdd"));
        }
    }

    // The documents they name, as stored now: by year and type, a few numbers at a time.
    Opciones leer = o;
    leer.Cada = nullptr;
    leer.Llevados = true;
    leer.Albaranes_Cobrados = false;
    leer.Pagos = false;
    const Contexto_Totales x = o.Totales ? Lee_Contexto(db) : Contexto_Totales {};
    VentasDiaLectura l {leer, x, VentasDiaFormas([](const QString&) { return QString(); }, QString()), {}, {}, {}, {}, {}};
    l.conEnlaces = false;
    l.conCobrado = false;
    // Payables and payments alone (no totals, lines or texts asked): the record holds them.
    const bool leeGuardados = o.Totales || o.Lineas || o.Hora || o.Cliente || o.Vendedor;
    VentasDiaGuardados guardados;
    // By type in the output's order, then by year: the documents read in the order they are given.
    std::map<std::tuple<int, int, QString>, QList<qint64>> porTipo;
    if (leeGuardados) {
        VentasDiaIndice vistos;   // the numbers of each year and type met (of any series)
        QList<qint64>* numeros = nullptr;
        std::pair<int, QString> ultimo;
        for (const VentasDiaEntrada& e : entradas) {
            if (vistos.lee(e.doc.Ano, e.doc.Tipo, e.doc.Numero, QString()) >= 0)
                continue;
            vistos.pon(e.doc.Ano, e.doc.Tipo, e.doc.Numero, QString(), 1);
            if (!numeros || ultimo.first != e.doc.Ano || ultimo.second != e.doc.Tipo) {
                ultimo = {e.doc.Ano, e.doc.Tipo};
                numeros = &porTipo[{ventasDiaOrdenTipo(e.doc.Tipo), e.doc.Ano, e.doc.Tipo}];
            }
            *numeros << e.doc.Numero;
        }
    }
    QHash<int, std::optional<std::pair<QString, QSet<QString>>>> ficheros;
    VentasDiaRevision revision;
    revision.conocidos = &conocidos;
    {
        // (room for them all at once: a long range's types read one after another)
        std::size_t n = 0;
        for (const auto& [anoTipo, numeros] : porTipo)
            n += std::size_t(numeros.size());
        guardados.docs.reserve(n + n / 4);
    }
    // The years not read in their order; the first amount out of range by year and type.
    std::set<int> noLeidos;
    std::map<std::pair<int, QString>, Importe_Danado> danados;
    for (const auto& [clave, numeros] : porTipo) {
        const auto& [orden, ano, tipo] = clave;
        if (!ficheros.contains(ano)) {
            const auto alias = Cierres::Alias_Ano(db, ano);
            if (!alias)
                noLeidos.insert(ano);
            ficheros.insert(ano, alias && !alias->isEmpty() ? std::optional(std::pair(*alias, ventasDiaTablas(db, *alias)))
                                                            : std::nullopt);
        }
        const auto& f = ficheros[ano];
        if (!f)
            continue;
        l.danado.reset();
        if (!ventasDiaLeeGuardados(db, ano, f->first, f->second, tipo, numeros, Desde, Hasta, l, guardados, revision))
            noLeidos.insert(ano);
        if (l.danado)
            danados.emplace(std::pair(ano, tipo), *l.danado);
    }
    for (const int ano : noLeidos)
        r.No_Leidos << ano;
    l.danado.reset();
    if (!danados.empty())
        l.danado = danados.begin()->second;

    // Each entry's stored document (-1: none).
    std::vector<qint32> lugares;
    lugares.reserve(entradas.size());
    for (const VentasDiaEntrada& e : entradas)
        lugares.push_back(leeGuardados ? guardados.lee(e.doc) : -1);
    // Deleted since: what they held, as kept when deleted.
    if (leeGuardados && std::find(lugares.begin(), lugares.end(), -1) != lugares.end()
        && db.tableExists(QStringLiteral("Cobros_Borrados"))) {
        auto q = db.prepare(QStringLiteral("SELECT Datos FROM Cobros_Borrados WHERE Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ?"));
        for (std::size_t i = 0; i < entradas.size(); ++i) {
            const VentasDiaEntrada& e = entradas[i];
            if (lugares[i] < 0)
                lugares[i] = guardados.lee(e.doc);
            if (lugares[i] >= 0 || !q || !q->bind({e.doc.Ano, e.doc.Tipo, e.doc.Numero, e.doc.Serie}) || !q->next())
                continue;
            if (auto d = Documento_De_Texto(q->text(0))) {
                ventasDiaRetencionBorrado(*d);
                d->Tipo = e.doc.Tipo;
                d->Numero = e.doc.Numero;
                d->Serie = Cobros_Registro::Serie_Guardada(e.doc.Serie);
                d->Ano = e.doc.Ano;
                if (!o.Lineas)
                    d->Lineas.clear();
                lugares[i] = qint32(guardados.docs.size());
                guardados.lugar.pon(e.doc, lugares[i]);
                guardados.docs.push_back(std::move(*d));
            }
        }
    }
    if (textosLuego && std::find(lugares.begin(), lugares.end(), -1) != lugares.end()) {
        auto q = db.prepare(QStringLiteral("SELECT Hora, Cliente FROM Cobros WHERE rowid = ?"));
        for (std::size_t i = 0; i < entradas.size(); ++i) {
            if (lugares[i] >= 0 || entradas[i].fila < 0)
                continue;
            if (!q || !q->bind({entradas[i].fila}) || !q->next())
                return noLeido();
            if (o.Hora)
                entradas[i].hora = q->text(0);
            if (o.Cliente)
                entradas[i].cliente = q->text(1);
        }
    }
    std::vector<int> usos(guardados.docs.size());   // the entries naming each
    for (const qint32 i : lugares)
        if (i >= 0)
            ++usos[std::size_t(i)];
    // Each made in its place of the output (by type, then by year: ventasDiaOrdena), its stored
    // document moved there by the last entry naming it.
    std::vector<std::size_t> orden(entradas.size());
    {
        std::vector<std::pair<int, int>> claves;
        claves.reserve(entradas.size());
        bool ordenadas = true;
        for (std::size_t i = 0; i < entradas.size(); ++i) {
            orden[i] = i;
            const Documento* g = lugares[i] >= 0 ? &guardados.docs[std::size_t(lugares[i])] : nullptr;
            claves.emplace_back(ventasDiaOrdenTipo(g ? g->Tipo : entradas[i].doc.Tipo), g ? g->Ano : entradas[i].doc.Ano);
            ordenadas = ordenadas && (i == 0 || !(claves[i] < claves[i - 1]));
        }
        if (!ordenadas)
            std::stable_sort(orden.begin(), orden.end(), [&claves](std::size_t a, std::size_t b) { return claves[a] < claves[b]; });
    }
    // What the entry says of the day, on its document (`pagable`: the stored one's).
    const auto completa = [&](Documento& d, std::size_t i, qint64 pagable) {
        VentasDiaEntrada& e = entradas[i];
        const bool guardado = lugares[i] >= 0;
        if (!guardado) {
            // Deleted since: what the record says.
            d.Tipo = e.doc.Tipo;
            d.Numero = e.doc.Numero;
            d.Serie = Cobros_Registro::Serie_Guardada(e.doc.Serie);
            d.Ano = e.doc.Ano;
            d.Hora = e.hora;
            d.Lineas_Leidas = false;
        }
        d.Fecha_Documento = d.Fecha;
        d.Fecha = e.dia;
        // The customer of the document that holds the sale now; a deleted one's as recorded.
        if (!guardado || llevadas[i])
            d.Cliente = e.cliente;
        d.A_Pagar = e.venta;
        d.Pagable = guardado ? pagable : d.A_Pagar;
        if (e.lineas >= 0) {
            // Kept line by line: the day's own lines, rates and base.
            const VentasDiaLineas& x = diasLineas[std::size_t(e.lineas)];
            if (o.Lineas) {
                std::vector<Linea> lineas = x.d.Lineas;
                // A document holding sales whose lines it took as they were, its payable rounded
                // anew (notes grouped into a net invoice): the cents of that rounding are its own
                // last article's, so that its day's articles add up to what it sold; more (a
                // discount of the grouping) is its articles' in proportion, no unit sold. Its own
                // final discount is shared as a document read alone shares out its payable (each
                // article keeps its share of what is left, rounded on its own; what that leaves,
                // and the rounding, on the last).
                qint64 venta = x.d.A_Pagar;   // what that shares over its articles
                bool cruzadas = false;
                // Lines holding their shares, of amounts adding up to nothing (an article swapped
                // for another of the same amount), on a day a change of no line moved the payable
                // too: each keeps its share, and what the shares fall short of is its articles' as
                // on a day of no lines.
                if (!lineas.empty() && std::all_of(lineas.begin(), lineas.end(), [](const Linea& l) { return l.Del_Pagable.has_value(); })) {
                    qint64 partes = 0;
                    double importes = 0;
                    for (const Linea& l : lineas) {
                        partes += *l.Del_Pagable;
                        importes += l.Importe;
                    }
                    cruzadas = partes != venta && std::abs(importes) < 0.005;
                    if (cruzadas)
                        venta -= partes;
                }
                const std::size_t propias = lineas.size();
                if (guardado && venta != 0 && (cruzadas || std::all_of(lineas.begin(), lineas.end(), [](const Linea& l) {
                        return l.Codigo.isEmpty() && std::abs(l.Importe) < 0.005;
                    }))) {
                    const Linea* ultima = nullptr;
                    qsizetype articulos = 0;
                    double bruto = 0;
                    const bool neto = d.Tipo != QLatin1String("Ticket") && !d.Iva_Incluido;
                    const auto conTasa = [neto](const Linea& l) { return neto ? l.Importe * (1 + l.Tasa.value_or(0) * 0.01) : l.Importe; };
                    for (const Linea& l : d.Lineas)
                        if (!l.Codigo.isEmpty()) {
                            ultima = &l;
                            ++articulos;
                            bruto += conTasa(l);
                        }
                    const qint64 descuento = Centimos(d.Totales.Total - d.Totales.A_Pagar).value_or(0);
                    std::vector<qint64> antes;   // each article's cents with its taxes
                    qint64 suma = 0;
                    for (const Linea& l : d.Lineas)
                        if (!l.Codigo.isEmpty()) {
                            antes.push_back(Centimos(conTasa(l)).value_or(0));
                            suma += antes.back();
                        }
                    if (ultima && descuento != 0 && suma != 0 && std::llabs(venta + descuento) <= articulos) {
                        std::vector<qint64> partes;
                        qint64 quitado = 0;
                        for (const qint64 c : antes) {
                            // (halves away from zero, in whole cents)
                            const qint64 n = c * (suma - descuento);
                            const qint64 q = (2 * std::llabs(n) + std::llabs(suma)) / (2 * std::llabs(suma));
                            partes.push_back(((n < 0) != (suma < 0) ? -q : q) - c);
                            quitado += partes.back();
                        }
                        partes.back() += venta - quitado;
                        std::size_t k = 0;
                        for (const Linea& l : d.Lineas)
                            if (!l.Codigo.isEmpty()) {
                                if (partes[k] != 0) {
                                    Linea parte = l;
                                    parte.Cantidad = QStringLiteral("0");
                                    parte.Importe = double(partes[k]) / 100;
                                    lineas.push_back(std::move(parte));
                                }
                                ++k;
                            }
                    } else if (ultima && std::abs(venta) <= articulos) {
                        Linea resto = *ultima;
                        resto.Cantidad = QStringLiteral("0");
                        resto.Importe = double(venta) / 100;
                        lineas.push_back(std::move(resto));
                    } else if (ultima && std::abs(bruto) >= 0.005) {
                        for (const Linea& l : d.Lineas)
                            if (!l.Codigo.isEmpty()) {
                                Linea parte = l;
                                parte.Cantidad = QStringLiteral("0");
                                parte.Importe = double(venta) / 100 * conTasa(l) / bruto;
                                lineas.push_back(std::move(parte));
                            }
                    }
                }
                // (the parts added hold their cents of the payable beside the shares kept)
                if (cruzadas && lineas.size() > propias) {
                    std::vector<double> importes;
                    for (std::size_t k = propias; k < lineas.size(); ++k)
                        importes.push_back(lineas[k].Importe);
                    const std::vector<qint64> centimos = Centimos_Sumando(importes, venta);
                    for (std::size_t k = propias; k < lineas.size(); ++k) {
                        lineas[k].Del_Pagable = centimos[k - propias];
                        lineas[k].Importe = double(centimos[k - propias]) / 100;
                    }
                }
                d.Lineas = std::move(lineas);
                Cobros_Lineas::De_Bruto(d, d.Tipo, d.Iva_Incluido);
                d.Lineas_Leidas = true;
            }
            if (o.Totales) {
                if (guardado) {
                    d.Tasas_Guardadas = std::move(d.Totales.Tasas);
                    d.Pagable_Guardado = pagable;
                }
                d.Totales.Tasas = x.d.Totales.Tasas;
            }
            d.Base = x.d.Base;
            d.Pagable = x.varios || x.d.A_Pagar != 0 ? x.d.A_Pagar : d.A_Pagar;
        }
        d.Pagos = std::move(e.partes);
        d.Cambio = 0;
        d.Llevado = llevadas[i];
        d.Solo_Cobro = !e.conVenta;
        d.Dia_Del_Borrado = diasBorrado[i];
        d.Borrado = e.doc.Serie.contains(Cobros_Registro::kMarcaBorrado);
        d.Cobrado = o.Pagos && std::any_of(d.Pagos.begin(), d.Pagos.end(), [](const Parte& p) { return p.Cobrado; });
        ventasDiaParte(d, d.Pagable);
        if (!o.Pagos)
            d.Pagos.clear();
    };
    std::vector<Documento> salida;
    // Each stored document named by one entry alone, and each entry naming one: they are put in
    // the output's order where they are.
    const bool enSuSitio = guardados.docs.size() == entradas.size()
                           && std::all_of(usos.begin(), usos.end(), [](int n) { return n == 1; });
    if (enSuSitio) {
        std::vector<Documento>& docs = guardados.docs;
        // The place k takes the document of place lugares[orden[k]]: each cycle followed once.
        std::vector<bool> hecho(docs.size());
        for (std::size_t k = 0; k < docs.size(); ++k) {
            if (hecho[k])
                continue;
            // (one already in its place stays)
            if (std::size_t(lugares[orden[k]]) == k) {
                hecho[k] = true;
                continue;
            }
            std::size_t j = k;
            Documento primero = std::move(docs[k]);
            for (;;) {
                hecho[j] = true;
                const std::size_t de = std::size_t(lugares[orden[j]]);
                if (de == k) {
                    docs[j] = std::move(primero);
                    break;
                }
                docs[j] = std::move(docs[de]);
                j = de;
            }
        }
        for (std::size_t k = 0; k < docs.size(); ++k)
            completa(docs[k], orden[k], docs[k].A_Pagar);
        salida = std::move(docs);
    } else {
        salida.reserve(entradas.size());
        for (const std::size_t i : orden) {
            qint64 pagable = entradas[i].venta;
            if (lugares[i] >= 0) {
                // (the last entry naming a document takes it)
                Documento& g = guardados.docs[std::size_t(lugares[i])];
                if (--usos[std::size_t(lugares[i])] == 0)
                    salida.push_back(std::move(g));
                else
                    salida.push_back(g);
                pagable = salida.back().A_Pagar;
            } else {
                salida.emplace_back();
            }
            completa(salida.back(), i, pagable);
        }
    }

    // A document the record does not know (written by another program, received from another
    // shop, or stored before the record by a path the upgrade did not see) reads as stored.
    if (ventasDiaHayDesconocidos(db, Desde, Hasta, Serie, o, conocidos, &revision)) {
        Opciones guardadas = o;
        guardadas.Cada = nullptr;
        Resultado g = Lee_Guardados(db, Desde, Hasta, Serie, guardadas);
        for (int ano : g.No_Leidos)
            if (!r.No_Leidos.contains(ano))
                r.No_Leidos << ano;
        if (!l.danado)
            l.danado = g.Danado;
        auto propias = db.prepare(QStringLiteral("SELECT 1 FROM Cobros WHERE Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ? LIMIT 1"));
        auto pasos = db.prepare(QStringLiteral("SELECT 1 FROM Cobros_Pasos WHERE (Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ?) OR "
                                               "(Ano_Destino = ? AND Tipo_Destino = ? AND Numero_Destino = ? AND Serie_Destino = ?) LIMIT 1"));
        for (Documento& d : g.Documentos) {
            const QVariantList clave {d.Ano, d.Tipo, d.Numero, d.Serie};
            if (!propias || !pasos || !propias->bind(clave) || propias->next() || !pasos->bind(clave + clave) || pasos->next())
                continue;
            d.Pagable = d.A_Pagar;
            salida.push_back(std::move(d));
        }
    }
    // The delivery notes left owed that the record knows only as nothing, as stored.
    const std::size_t antesDebidos = salida.size();
    if (o.Albaranes && o.Albaranes_Debidos
        && !ventasDiaAlbaranesDebidos(db, Desde, Hasta, Serie, o, [&salida](const Documento& d) {
            salida.push_back(d);
            salida.back().Pagable = d.A_Pagar;
        }))
        return noLeido();
    if (!r.No_Leidos.isEmpty())
        r.Danado = l.danado;
    if (salida.size() > orden.size() || salida.size() > antesDebidos)
        ventasDiaOrdena(salida);
    if (o.Cada) {
        for (const Documento& d : salida)
            o.Cada(d);
    } else {
        r.Documentos = std::move(salida);
    }
    return r;
}

namespace {

// The record's rows of the range of the types `o` asks, in one pass, each sale under the document
// that made it, handed to `cada` (its day, its class: 0 the sale, else a payment part; the part
// of a payment row): true when the record knows every document of the range, so that what was
// handed adds up to the range's sums.
bool ventasDiaSumaRegistro(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                           const Opciones& o, const std::function<void(const QDate&, int, const Parte&)>& cada)
{
    // (a series is read by the document holding each sale now, which the pass does not know)
    if (!Cobros_Registro::Hay_Registro(db) || o.Titular || Serie)
        return false;
    VentasDiaFilas filas;
    if (!filas.abre(db, Desde, Hasta, false, false, &o))
        return false;
    VentasDiaIndice conocidos;
    bool pedido = false;
    Parte venta;
    while (filas.siguiente()) {
        if (!filas.mismo()) {
            conocidos.pon(filas.ano(), filas.tipo(), filas.numero(), filas.serie(), 1);
            const QString& t = filas.tipo();
            pedido = (o.Tickets && t.compare(QLatin1String("Ticket"), Qt::CaseInsensitive) == 0)
                     || (o.Albaranes && t.compare(QLatin1String("Alb"), Qt::CaseInsensitive) == 0)
                     || (o.Facturas && t.compare(QLatin1String("Fact"), Qt::CaseInsensitive) == 0);
        }
        if (!pedido)
            continue;
        const int clase = filas.clase();
        if (clase == 0) {
            venta.Centimos = filas.centimos();
            cada(filas.fecha(), clase, venta);
        } else {
            cada(filas.fecha(), clase, filas.parte());
        }
    }
    return filas.ok() && !ventasDiaHayDesconocidos(db, Desde, Hasta, Serie, o, conocidos);
}

// The delivery notes of [Desde, Hasta) left owed, not passed on and holding no sale passed into
// them (that sale is its own document's, counted there), that the record knows only as nothing,
// as stored, handed to `cada` (Opciones::Albaranes_Debidos); false when one could not be read.
bool ventasDiaAlbaranesDebidos(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                               const Opciones& base, const std::function<void(const Documento&)>& cada)
{
    if (!Cobros_Registro::Hay_Registro(db))
        return true;
    // (the record's row of nothing of such a note lies on its day)
    const QVariant alguno = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Cobros WHERE Fecha >= ? AND Fecha < ? AND Tipo = 'Alb' "
                                                     "AND Centimos = 0)"),
                                      {Desde.toString(QStringLiteral("yyyyMMdd")), Hasta.toString(QStringLiteral("yyyyMMdd"))});
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    if (alguno.toLongLong() == 0)
        return true;
    auto nada = db.prepare(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM Cobros WHERE Numero = ?1 AND Serie = ?2 AND Ano = ?3 AND Tipo = 'Alb') "
        "AND NOT EXISTS (SELECT 1 FROM Cobros WHERE Numero = ?1 AND Serie = ?2 AND Ano = ?3 AND Tipo = 'Alb' "
        "AND (Centimos <> 0 OR Centimos2 <> 0)) "
        "AND NOT EXISTS (SELECT 1 FROM Cobros_Pasos WHERE Numero = ?1 AND Serie = ?2 AND Ano = ?3 AND Tipo = 'Alb') "
        "AND NOT EXISTS (SELECT 1 FROM Cobros_Pasos WHERE Numero_Destino = ?1 AND Serie_Destino = ?2 AND Ano_Destino = ?3 AND "
        "Tipo_Destino = 'Alb')"));
    if (!nada)
        return false;
    Opciones o = base;
    o.Tickets = o.Facturas = false;
    o.Albaranes_Cobrados = o.Albaranes_Debidos = o.Llevados = false;
    o.Pagos = true;
    bool ok = true;
    o.Cada = [&](const Documento& d) {
        if (!ok || d.Llevado || d.A_Pagar == 0 || !d.Fecha.isValid()
            || std::any_of(d.Pagos.begin(), d.Pagos.end(), [](const Parte& p) { return p.Cobrado && p.Centimos != 0; }))
            return;
        if (!nada->bind({d.Numero, d.Serie, d.Ano}) || !nada->next()) {
            ok = false;
            return;
        }
        if (nada->integer(0) != 0)
            cada(d);
    };
    return Lee_Guardados(db, Desde, Hasta, Serie, o).No_Leidos.isEmpty() && ok;
}

// The options of a reading for payables and payments alone.
Opciones ventasDiaSoloPagos(const Opciones& o)
{
    Opciones p = o;
    p.Totales = p.Lineas = false;
    p.Hora = p.Cliente = p.Vendedor = false;
    p.Pagos = true;
    return p;
}

} // namespace

Partes_Sumadas Suma_Partes(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                           const Opciones& o)
{
    Partes_Sumadas r;
    if (!Desde.isValid() || !Hasta.isValid() || Desde >= Hasta)
        return r;
    const auto suma = [&r](const Parte& p) {
        const auto it = std::find_if(r.Partes.begin(), r.Partes.end(), [&p](const Parte& q) {
            return q.Forma == p.Forma && q.Banco == p.Banco && q.Cobrado == p.Cobrado && q.Efectivo == p.Efectivo && q.Vale == p.Vale;
        });
        if (it == r.Partes.end())
            r.Partes.push_back(p);
        else
            it->Centimos += p.Centimos;
    };
    {
        // The payment rows summed by part in the order first met, those summing to nothing left out.
        std::vector<Parte> leidas;
        if (ventasDiaSumaRegistro(db, Desde, Hasta, Serie, o, [&leidas](const QDate&, int clase, const Parte& p) {
                if (clase != 1)
                    return;
                const auto it = std::find_if(leidas.begin(), leidas.end(), [&p](const Parte& q) {
                    return q.Forma == p.Forma && q.Banco == p.Banco && q.Cobrado == p.Cobrado && q.Efectivo == p.Efectivo
                           && q.Vale == p.Vale;
                });
                if (it == leidas.end())
                    leidas.push_back(p);
                else
                    it->Centimos += p.Centimos;
            })) {
            for (const Parte& p : leidas)
                if (p.Centimos != 0)
                    suma(p);
            return r;
        }
    }
    Opciones p = ventasDiaSoloPagos(o);
    p.Cada = [&suma](const Documento& d) {
        for (const Parte& x : d.Pagos)
            suma(x);
    };
    r.No_Leidos = Lee(db, Desde, Hasta, Serie, p).No_Leidos;
    return r;
}

std::vector<Universal::Tasa_Totales> Tasas_Tomadas(const Documento& d, const std::function<bool(const Parte&)>& Cuales)
{
    const qint64 venta = d.A_Pagar;
    const auto pagaVenta = [venta](const Parte& p) { return (venta > 0 && p.Centimos > 0) || (venta < 0 && p.Centimos < 0); };
    qint64 conSigno = 0;   // what the parts of the sale's sign took
    for (const Parte& p : d.Pagos)
        if (pagaVenta(p))
            conSigno += p.Centimos;
    const double cubre = conSigno == 0 ? 0 : std::clamp(double(venta) / double(conSigno), 0.0, 1.0);
    double delDia = 0, otro = 0;
    for (const Parte& p : d.Pagos) {
        if (!Cuales(p))
            continue;
        const double suya = pagaVenta(p) ? double(p.Centimos) * cubre : 0;
        delDia += suya;
        otro += double(p.Centimos) - suya;
    }
    const bool aparte = d.Pagable_Guardado != 0;
    const std::vector<Universal::Tasa_Totales>& tasasOtro = aparte ? d.Tasas_Guardadas : d.Totales.Tasas;
    const qint64 pagableOtro = aparte ? d.Pagable_Guardado : d.Pagable;
    const bool hayDia = d.Pagable != 0 && !d.Totales.Tasas.empty(), hayOtro = pagableOtro != 0 && !tasasOtro.empty();
    // (with no rates on one side, what it took goes on the other's)
    if (!hayOtro) {
        delDia += otro;
        otro = 0;
    } else if (!hayDia) {
        otro += delDia;
        delDia = 0;
    }
    std::vector<Universal::Tasa_Totales> r;
    // The bases in the proportion the parts paid of the payable; the amounts add up to what they
    // took (a withholding is off the payable, not off the rates).
    const auto reparte = [&r](const std::vector<Universal::Tasa_Totales>& tasas, double tomado, qint64 pagable) {
        if (tomado == 0)
            return;
        double importes = 0;
        for (const Universal::Tasa_Totales& t : tasas)
            importes += t.Importe;
        const double k = tomado / double(pagable), ki = importes != 0 ? tomado / 100 / importes : k;
        for (const Universal::Tasa_Totales& t : tasas) {
            auto it = std::find_if(r.begin(), r.end(), [&t](const Universal::Tasa_Totales& x) { return x.Tasa == t.Tasa; });
            if (it == r.end()) {
                it = r.insert(r.end(), Universal::Tasa_Totales {});
                it->Tasa = t.Tasa;
            }
            it->Base += t.Base * k;
            it->Recargo += t.Recargo * k;
            if (t.Tasa_Recargo != 0)
                it->Tasa_Recargo = t.Tasa_Recargo;
            it->Importe += t.Importe * ki;
        }
    };
    if (hayDia)
        reparte(d.Totales.Tasas, delDia, d.Pagable);
    if (hayOtro)
        reparte(tasasOtro, otro, pagableOtro);
    return r;
}

qint64 Retencion_Tomada(const Documento& d, qint64 Tomado)
{
    const qint64 retencion = Centimos(d.Totales.Retencion).value_or(0), pagable = Centimos(d.Totales.A_Pagar).value_or(0);
    if (retencion == 0 || pagable == 0 || Tomado == 0)
        return 0;
    return std::llround(double(Tomado) * double(retencion) / double(pagable));
}

std::vector<qint64> Centimos_Sumando(const std::vector<double>& Importes, qint64 Total)
{
    std::vector<qint64> r;
    r.reserve(Importes.size());
    qint64 suma = 0;
    for (double v : Importes) {
        r.push_back(Centimos(v).value_or(0));
        suma += r.back();
    }
    const qint64 falta = Total - suma;
    if (falta == 0 || std::llabs(falta) > qint64(Importes.size()))
        return r;
    // How far each rounded value lies from its amount, in the direction the sum must move.
    std::vector<std::pair<double, std::size_t>> restos;
    for (std::size_t i = 0; i < Importes.size(); ++i) {
        const double exacto = Importes[i] * 100, paso = falta > 0 ? exacto - double(r[i]) : double(r[i]) - exacto;
        restos.emplace_back(paso, i);
    }
    std::stable_sort(restos.begin(), restos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qint64 k = 0; k < std::llabs(falta); ++k)
        r[restos[std::size_t(k)].second] += falta > 0 ? 1 : -1;
    return r;
}

std::vector<qint64> Importes_Lineas(const Documento& d)
{
    const bool neto = d.Tipo != QLatin1String("Ticket") && !d.Iva_Incluido;
    // The surcharge charged at a line's rate: the day's rates, else the stored document's.
    const auto impuestos = [&d](const std::optional<double>& tasa) {
        const double t = tasa.value_or(0);
        for (const std::vector<Universal::Tasa_Totales>* tasas : {&d.Totales.Tasas, &d.Tasas_Guardadas}) {
            const auto it = std::find_if(tasas->begin(), tasas->end(), [t](const Universal::Tasa_Totales& x) {
                return std::abs(x.Tasa - t) < 0.005;   // (a rate stored in single precision)
            });
            if (it != tasas->end())
                return t + it->Tasa_Recargo;
        }
        return t;
    };
    // Lines that kept what each held of the payable, adding up to what the day sold: each holds
    // its own (a line given back on a later day, what it held then, whatever the document holds
    // now).
    if (!d.Con_Obra && !d.Lineas.empty()
        && std::all_of(d.Lineas.begin(), d.Lineas.end(), [](const Linea& l) { return l.Del_Pagable.has_value(); })) {
        std::vector<qint64> propios;
        propios.reserve(d.Lineas.size());
        qint64 suma = 0;
        for (const Linea& l : d.Lineas) {
            propios.push_back(*l.Del_Pagable);
            suma += propios.back();
        }
        if (suma == d.A_Pagar)
            return propios;
    }
    std::vector<double> brutos;   // with their taxes
    brutos.reserve(d.Lineas.size());
    double bruto = 0;
    std::vector<qint64> redondeados;   // each rounded on its own
    qint64 sumaRedondeados = 0;
    for (const Linea& l : d.Lineas) {
        // (what the record booked with its VAT, when read from it: the surcharge added)
        if (l.Con_Iva)
            brutos.push_back(neto ? *l.Con_Iva * (1 + impuestos(l.Tasa) * 0.01) / (1 + l.Tasa.value_or(0) * 0.01) : *l.Con_Iva);
        else
            brutos.push_back(neto ? l.Importe * (1 + impuestos(l.Tasa) * 0.01) : l.Importe);
        bruto += brutos.back();
        redondeados.push_back(Centimos(brutos.back()).value_or(0));
        sumaRedondeados += redondeados.back();
    }
    // Lines that add up to what the day sold hold no discount: the cents their taxes round by are
    // no share of one to spread.
    if (sumaRedondeados == d.A_Pagar && !d.Con_Obra)
        return redondeados;
    // What the day sold of its lines over what they hold with their taxes: the discount and
    // withholding of that day, whatever the document holds now. With labour, which is no line's,
    // the absolute discount of the stored document comes off the taxed amounts in proportion.
    const double descuento = !d.Con_Obra && d.A_Pagar != 0 && std::abs(bruto) >= 0.005 ? double(d.A_Pagar) / 100 / bruto
                             : d.Totales.Total != 0 && d.Totales.A_Pagar != 0                 ? d.Totales.A_Pagar / d.Totales.Total
                                                                                           : 1;
    std::vector<qint64> importes;
    importes.reserve(d.Lineas.size());
    qint64 suma = 0;
    int ultima = -1;
    bool todas = true;   // no line without an article holds money
    for (std::size_t k = 0; k < d.Lineas.size(); ++k) {
        const Linea& l = d.Lineas[k];
        const double importe = brutos[k] * descuento;
        const qint64 c = Centimos(importe).value_or(0);
        if (l.Codigo.isEmpty())
            todas = todas && c == 0;
        else
            ultima = int(importes.size());
        importes.push_back(c);
        suma += c;
    }
    // (each line rounds on its own: a cent a line at most)
    const qint64 resto = d.A_Pagar - suma;
    if (todas && ultima >= 0 && resto != 0 && std::llabs(resto) <= qint64(d.Lineas.size()))
        importes[std::size_t(ultima)] += resto;
    return importes;
}

std::optional<Documento> Lee_Documento(platform::Database& db, int Ano, const QString& Tipo, qint64 Numero, const QString& Serie)
{
    const auto alias = Cierres::Alias_Ano(db, Ano);
    if (!alias || alias->isEmpty())
        return std::nullopt;
    Opciones o;
    o.Lineas = true;
    o.Llevados = true;
    const Contexto_Totales x = Lee_Contexto(db);
    VentasDiaLectura l {o, x, VentasDiaFormas([](const QString&) { return QString(); }, QString()), {}, {}, {}, {}, {}};
    l.conEnlaces = false;
    std::vector<Documento> leidos;
    const QList<qint64> numeros {Numero};
    if (!ventasDiaTipo(db, Ano, *alias, ventasDiaTablas(db, *alias), Tipo, QDate(), QDate(), std::nullopt, l, leidos, &numeros))
        return std::nullopt;
    for (Documento& d : leidos)
        if (d.Serie.compare(Serie, Qt::CaseInsensitive) == 0)
            return std::move(d);
    return std::nullopt;
}

std::optional<Documento> Lee_Escrito(platform::Database& db, const Escrito& e)
{
    const auto aPagar = Centimos(e.A_Pagar), base = Centimos(e.Base);
    if (!aPagar || !base)
        return std::nullopt;
    Documento d;
    d.Tipo = e.Cabecera.Tipo;
    d.Iva_Incluido = e.Cabecera.Iva_Incluido;
    d.Iva = e.Cabecera.Tasa_Documento;
    d.A_Pagar = *aPagar;
    d.Pagable = d.A_Pagar;
    d.Base = *base;
    // (the stored rates as the reading takes them; a Null one stays -1)
    Cabecera_Guardada c = e.Cabecera;
    c.Tasa_Documento = Tasa_Guardada(c.Tasa_Documento);
    c.Iva_Fijado = Tasa_Guardada(c.Iva_Fijado);
    c.REq_Fijado = Tasa_Guardada(c.REq_Fijado);
    c.Retencion = Tasa_Guardada(c.Retencion);
    if (c.Tipo == QLatin1String("Ticket"))
        c.RecEq = 0;
    Universal::Datos_Totales datos;
    Datos_Guardados(c, Lee_Contexto(db), datos);
    d.Lineas.reserve(e.Lineas.size());
    datos.Lineas.reserve(e.Lineas.size());
    for (const Linea_Escrita& l : e.Lineas) {
        const double importe = ventasDiaValor(l.Importe);
        Universal::Linea_Totales linea;
        linea.Importe = importe;
        linea.Tasa = Tasa_Guardada(l.Tasa);
        linea.Unidades = 0;
        datos.Lineas.push_back(linea);
        d.Lineas.push_back({l.Codigo, l.Cantidad, l.Tasa, importe});
    }
    datos.Obra = e.Obra;
    d.Con_Obra = !e.Obra.empty();
    d.Horas_Obra = e.Horas_Obra;
    d.Totales = Universal::Calcula_Totales(datos);
    if (!ventasDiaLineasEnRango(d.Lineas) || !ventasDiaTotalesEnRango(d.Totales))
        return std::nullopt;
    return d;
}

QString Texto_Documento(const Documento& d)
{
    // Written by hand, keys in QJsonObject's order: the same text as a QJsonDocument's, at a
    // fraction of its cost (every sale writes one).
    platform::JsonText j;
    j.beginObject().key(QLatin1StringView("base")).value(double(d.Base));
    j.key(QLatin1StringView("cliente")).value(d.Cliente);
    j.key(QLatin1StringView("fecha")).value(d.Fecha.toString(Qt::ISODate));
    j.key(QLatin1StringView("hora")).value(d.Hora);
    // (labour's hours and the withholding only where there are: older texts hold neither)
    if (d.Horas_Obra != 0)
        j.key(QLatin1StringView("horas")).value(d.Horas_Obra);
    j.key(QLatin1StringView("ivainc")).value(d.Iva_Incluido);
    j.key(QLatin1StringView("lineas")).beginArray();
    for (const Linea& l : d.Lineas) {
        j.beginObject().key(QLatin1StringView("c")).value(l.Codigo);
        j.key(QLatin1StringView("i")).value(l.Importe);
        // (only in the record's lines of a day: older texts and the others hold none)
        if (l.Del_Pagable)
            j.key(QLatin1StringView("p")).value(double(*l.Del_Pagable));
        j.key(QLatin1StringView("q")).value(l.Cantidad);
        j.key(QLatin1StringView("t"));
        if (l.Tasa)
            j.value(*l.Tasa);
        else
            j.null();
        j.endObject();
    }
    j.endArray();
    j.key(QLatin1StringView("obra")).value(d.Con_Obra);
    j.key(QLatin1StringView("pagar")).value(double(d.A_Pagar));
    if (d.Totales.Retencion != 0)
        j.key(QLatin1StringView("ret")).value(d.Totales.Retencion);
    j.key(QLatin1StringView("tasas")).beginArray();
    for (const Universal::Tasa_Totales& t : d.Totales.Tasas) {
        j.beginObject().key(QLatin1StringView("b")).value(t.Base);
        j.key(QLatin1StringView("i")).value(t.Importe);
        j.key(QLatin1StringView("iva")).value(t.Iva);
        j.key(QLatin1StringView("r")).value(t.Recargo);
        j.key(QLatin1StringView("t")).value(t.Tasa);
        j.key(QLatin1StringView("tr")).value(t.Tasa_Recargo).endObject();
    }
    j.endArray();
    j.key(QLatin1StringView("vendedor")).value(d.Vendedor).endObject();
    return QString::fromUtf8(j.bytes());
}

std::optional<Documento> Documento_De_Texto(const QString& Texto)
{
    const QJsonDocument j = QJsonDocument::fromJson(Texto.toUtf8());
    if (!j.isObject())
        return std::nullopt;
    const QJsonObject o = j.object();
    Documento d;
    d.A_Pagar = qint64(o.value(QStringLiteral("pagar")).toDouble());
    d.Base = qint64(o.value(QStringLiteral("base")).toDouble());
    d.Cliente = o.value(QStringLiteral("cliente")).toString();
    d.Vendedor = o.value(QStringLiteral("vendedor")).toString();
    d.Hora = o.value(QStringLiteral("hora")).toString();
    // (kept since it was deleted; none in older texts)
    d.Fecha = QDate::fromString(o.value(QStringLiteral("fecha")).toString(), Qt::ISODate);
    d.Iva_Incluido = o.value(QStringLiteral("ivainc")).toBool();
    d.Con_Obra = o.value(QStringLiteral("obra")).toBool();
    d.Horas_Obra = o.value(QStringLiteral("horas")).toDouble();
    // (the withholding against the payable the text keeps)
    if (const double ret = o.value(QStringLiteral("ret")).toDouble(); ret != 0) {
        d.Totales.Retencion = ret;
        d.Totales.A_Pagar = double(d.A_Pagar) / 100;
    }
    for (const QJsonValue& v : o.value(QStringLiteral("lineas")).toArray()) {
        const QJsonObject l = v.toObject();
        Linea x;
        x.Codigo = l.value(QStringLiteral("c")).toString();
        x.Cantidad = l.value(QStringLiteral("q")).toString();
        if (l.value(QStringLiteral("t")).isDouble())
            x.Tasa = l.value(QStringLiteral("t")).toDouble();
        x.Importe = l.value(QStringLiteral("i")).toDouble();
        if (const QJsonValue p = l.value(QStringLiteral("p")); p.isDouble())
            x.Del_Pagable = std::llround(p.toDouble());
        d.Lineas.push_back(x);
    }
    for (const QJsonValue& v : o.value(QStringLiteral("tasas")).toArray()) {
        const QJsonObject t = v.toObject();
        Universal::Tasa_Totales x;
        x.Tasa = t.value(QStringLiteral("t")).toDouble();
        x.Tasa_Recargo = t.value(QStringLiteral("tr")).toDouble();
        x.Base = t.value(QStringLiteral("b")).toDouble();
        x.Iva = t.value(QStringLiteral("iva")).toDouble();
        x.Recargo = t.value(QStringLiteral("r")).toDouble();
        x.Importe = t.value(QStringLiteral("i")).toDouble();
        d.Totales.Tasas.push_back(x);
    }
    return d;
}

Dias_Sumados Suma_Dias(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                       const Opciones& o)
{
    Dias_Sumados r;
    if (!Desde.isValid() || !Hasta.isValid() || Desde >= Hasta)
        return r;
    std::map<QDate, Dia_Sumado> dias;
    const auto suma = [&dias](const QDate& fecha, const Parte* p, qint64 centimos) {
        Dia_Sumado& d = dias[fecha];
        d.Fecha = fecha;
        if (!p) {
            d.Venta += centimos;
            return;
        }
        const auto it = std::find_if(d.Partes.begin(), d.Partes.end(), [p](const Parte& q) {
            return q.Forma == p->Forma && q.Banco == p->Banco && q.Cobrado == p->Cobrado && q.Efectivo == p->Efectivo
                   && q.Vale == p->Vale;
        });
        if (it == d.Partes.end()) {
            d.Partes.push_back(*p);
            d.Partes.back().Centimos = centimos;
        } else {
            it->Centimos += centimos;
        }
    };
    const auto entrega = [&dias, &r] {
        for (auto& [fecha, d] : dias) {
            std::erase_if(d.Partes, [](const Parte& p) { return p.Centimos == 0; });
            r.Dias.push_back(std::move(d));
        }
    };
    if (!o.Tickets && !o.Albaranes && !o.Facturas)
        return r;
    bool sumado = false;
    {
        // Each day's rows summed (a day's rows mostly come together).
        Dia_Sumado* dia = nullptr;
        sumado = ventasDiaSumaRegistro(db, Desde, Hasta, Serie, o, [&](const QDate& fecha, int clase, const Parte& p) {
            if (!fecha.isValid())
                return;
            if (!dia || dia->Fecha != fecha) {
                dia = &dias[fecha];
                dia->Fecha = fecha;
            }
            if (clase == 0) {
                dia->Venta += p.Centimos;
                return;
            }
            const auto it = std::find_if(dia->Partes.begin(), dia->Partes.end(), [&p](const Parte& q) {
                return q.Forma == p.Forma && q.Banco == p.Banco && q.Cobrado == p.Cobrado && q.Efectivo == p.Efectivo && q.Vale == p.Vale;
            });
            if (it == dia->Partes.end())
                dia->Partes.push_back(p);
            else
                it->Centimos += p.Centimos;
        });
        if (!sumado)
            dias.clear();
    }
    const auto documento = [&suma](const Documento& d) {
        if (!d.Fecha.isValid() || d.Llevado)
            return;
        suma(d.Fecha, nullptr, d.A_Pagar);
        for (const Parte& x : d.Pagos)
            suma(d.Fecha, &x, x.Centimos);
    };
    if (!sumado) {
        Opciones p = ventasDiaSoloPagos(o);
        // (the delivery notes known only as nothing are added below, once)
        p.Albaranes_Debidos = false;
        p.Cada = documento;
        r.No_Leidos = Lee(db, Desde, Hasta, Serie, p).No_Leidos;
    }
    if (o.Albaranes && o.Albaranes_Debidos
        && !ventasDiaAlbaranesDebidos(db, Desde, Hasta, Serie, ventasDiaSoloPagos(o), documento))
        for (int ano = Desde.year(); ano <= Hasta.addDays(-1).year(); ++ano)
            if (!r.No_Leidos.contains(ano))
                r.No_Leidos << ano;
    entrega();
    return r;
}

} // namespace Ventas_Dia
