#include "sales/Ventas_Dia.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <span>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/FPago.h"
#include "masters/Impuestos.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"

namespace Ventas_Dia {

namespace {

const QString kVentasDiaFecha = QStringLiteral("yyyy-MM-dd");

qint64 ventasDiaCentimos(double importe)
{
    return std::llround(Monedas::Redondea_Decimales(importe, 2) * 100);
}

// The same, each amount worked out once while it keeps its place (amounts repeat: a price, a
// payable).
class VentasDiaImportes {
public:
    qint64 operator()(double importe)
    {
        const auto bits = std::bit_cast<quint64>(importe);
        Visto& v = m_vistos[(bits ^ (bits >> 29) ^ (bits >> 47)) % m_vistos.size()];
        if (!v.lleno || v.bits != bits)
            v = {bits, ventasDiaCentimos(importe), true};
        return v.centimos;
    }

private:
    struct Visto {
        quint64 bits = 0;
        qint64 centimos = 0;
        bool lleno = false;
    };
    std::array<Visto, 509> m_vistos {};
};

// A stored amount, a decimal comma read as a point.
double ventasDiaValor(const QString& texto)
{
    return platform::textValue(QString(texto).replace(u',', u'.'));
}

// The same of a column: a number as stored, a text read as above.
double ventasDiaImporte(const platform::Query& q, int columna)
{
    const QVariant v = q.value(columna);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return double(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    default:
        return ventasDiaValor(v.toString());
    }
}

// The tables of a yearly file, in lower case.
QSet<QString> ventasDiaTablas(platform::Database& db, const QString& alias)
{
    QSet<QString> tablas;
    if (const auto nombres = db.texts(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = ?"), {alias}))
        for (const QString& n : *nombres)
            tablas.insert(n.toLower());
    return tablas;
}

// A stored date: its leading "yyyy-mm-dd" read at once, any other form as the layer reads it.
QDate ventasDiaFecha(const QVariant& valor)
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

// What a payment method is (its bank, whether cash) and what a payment text says, each looked
// up once per reading.
class VentasDiaFormas {
public:
    explicit VentasDiaFormas(std::function<QString(const QString&)> bancos) : m_bancos(std::move(bancos)) {}

    Parte parte(const QString& forma, qint64 centimos)
    {
        auto it = m_moldes.constFind(forma);
        if (it == m_moldes.cend()) {
            Parte p;
            p.Forma = forma;
            p.Banco = forma.isEmpty() ? QString() : m_bancos(forma);
            p.Efectivo = FPago::Es_Banco_Caja(p.Banco.trimmed())
                         || forma.trimmed().compare(QLatin1String("Efectivo"), Qt::CaseInsensitive) == 0;
            it = m_moldes.insert(forma, p);
        }
        Parte p = *it;
        p.Centimos = centimos;
        return p;
    }

    // The method a payment text names and whether it says "Pendiente".
    const std::pair<QString, bool>& pago(const QString& Pago)
    {
        auto it = m_pagos.constFind(Pago);
        if (it == m_pagos.cend()) {
            const QString nombre = Nombre_Forma(Pago);
            it = m_pagos.insert(Pago, {nombre, nombre.trimmed().compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) == 0});
        }
        return *it;
    }

private:
    std::function<QString(const QString&)> m_bancos;
    QHash<QString, Parte> m_moldes;
    QHash<QString, std::pair<QString, bool>> m_pagos;
};

using VentasDiaHueco = std::pair<QString, qint64>;

std::vector<Parte> ventasDiaReparte(VentasDiaFormas& formas, const QString& Pago_Texto, std::span<const VentasDiaHueco> Huecos,
                                    qint64 A_Pagar, qint64* Cambio)
{
    std::vector<Parte> pagos;
    qint64 entregado = 0;
    for (const auto& [forma, centimos] : Huecos) {
        if (centimos == 0)
            continue;
        pagos.push_back(formas.parte(forma, centimos));
        entregado += centimos;
    }
    if (Cambio)
        *Cambio = 0;
    if (pagos.empty()) {
        pagos.push_back(formas.parte(formas.pago(Pago_Texto).first, A_Pagar));
        return pagos;
    }
    // What was handed over beyond the payable went back as change: off the cash first, then off
    // the others from the last one.
    qint64 sobra = entregado - A_Pagar;
    if ((A_Pagar >= 0 && sobra > 0) || (A_Pagar < 0 && sobra < 0)) {
        if (Cambio)
            *Cambio = sobra;
        for (int pasada = 0; pasada < 2 && sobra != 0; ++pasada)
            for (auto it = pagos.rbegin(); it != pagos.rend() && sobra != 0; ++it) {
                if (pasada == 0 && !it->Efectivo)
                    continue;
                const qint64 quita = sobra > 0 ? std::min(sobra, std::max<qint64>(it->Centimos, 0))
                                               : std::max(sobra, std::min<qint64>(it->Centimos, 0));
                it->Centimos -= quita;
                sobra -= quita;
            }
        std::erase_if(pagos, [](const Parte& p) { return p.Centimos == 0; });
    } else if (sobra != 0) {
        // Handed over short of the payable: the rest under the document's method.
        pagos.push_back(formas.parte(formas.pago(Pago_Texto).first, -sobra));
    }
    return pagos;
}

// What one reading shares across its types and years.
struct VentasDiaLectura {
    const Opciones& o;
    const Contexto_Totales& x;
    VentasDiaFormas formas;
    VentasDiaTasas tasas;
    VentasDiaImportes centimos;
    Universal::Datos_Totales datos;
    std::vector<Linea> lineas;   // a document's lines as read, then kept at their size
    void guarda(Documento& d)
    {
        d.Lineas.assign(std::make_move_iterator(lineas.begin()), std::make_move_iterator(lineas.end()));
        lineas.clear();
    }
};

// A stored line kept (from its query's columns: rate, code, quantity).
Linea ventasDiaLinea(const platform::Query& r)
{
    return {r.text(3), r.text(4), r.isNull(2) ? std::nullopt : std::optional<double>(r.number(2))};
}

// A range of more than this many days of a yearly file reads the file through in stored order;
// a shorter one (a day, a week) reads by the date index.
constexpr qint64 kVentasDiaDiasIndice = 62;

// The rows of a query ordered by their header's row, read alongside the headers.
class VentasDiaHijas {
public:
    explicit VentasDiaHijas(std::unique_ptr<platform::Query> q) : m_q(std::move(q)) { m_hay = m_q && m_q->next(); }
    // Steps to the rows of header `fila`; true while the current row is one of them.
    bool de(qint64 fila)
    {
        while (m_hay && m_q->integer(0) < fila)
            m_hay = m_q->next();
        return m_hay && m_q->integer(0) == fila;
    }
    const platform::Query& fila() const { return *m_q; }
    void sigue() { m_hay = m_q->next(); }
    bool ok() const { return !m_q || m_q->lastErrorKind() == platform::DbError::None; }

private:
    std::unique_ptr<platform::Query> m_q;
    bool m_hay = false;
};

// The documents of one type of one yearly file.
bool ventasDiaTipo(platform::Database& db, int ano, const QString& alias, const QSet<QString>& tablas, const QString& tipo,
                   const QDate& desde, const QDate& hasta, const std::optional<QString>& serie, VentasDiaLectura& l,
                   std::vector<Documento>& salida)
{
    const Opciones& o = l.o;
    if (!tablas.contains(QStringLiteral("gral") + tipo.toLower()))
        return true;
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // A long range reads every header of the file in stored order; its date index would make the
    // rows come in date order, to be sorted back.
    const qint64 dias = std::max(desde, QDate(ano, 1, 1)).daysTo(std::min(hasta, QDate(ano + 1, 1, 1)));
    const QString cabeceras = QStringLiteral("%1.Gral%2 g").arg(alias, tipo)
                              + (dias > kVentasDiaDiasIndice ? QStringLiteral(" NOT INDEXED") : QString());
    QString filtro = QStringLiteral("g.Fecha >= ? AND g.Fecha < ?");
    QVariantList valores {desde.toString(kVentasDiaFecha), hasta.toString(kVentasDiaFecha)};
    if (serie) {
        filtro += QStringLiteral(" AND g.Serie = ?");
        valores << *serie;
    }
    // Lines and labour of the documents of the range, by their header's row, read alongside it.
    const bool hayLineas = tablas.contains(QStringLiteral("det") + tipo.toLower());
    const auto hijas = [&](const QString& columnas, const QString& tabla) -> std::optional<VentasDiaHijas> {
        auto q = db.prepare(QStringLiteral("SELECT g.rowid, %1 FROM %2 JOIN %3.%4 d ON d.Numero = g.Numero AND d.Serie = g.Serie "
                                           "WHERE %5 ORDER BY g.rowid, d.rowid")
                                .arg(columnas, cabeceras, alias, tabla, filtro));
        if (!q || !q->bind(valores))
            return std::nullopt;
        return VentasDiaHijas(std::move(q));
    };
    std::optional<VentasDiaHijas> lineas, obra;
    if (hayLineas && (o.Totales || o.Lineas)) {
        lineas = hijas((o.Totales ? QStringLiteral("d.TotalMon%1").arg(moneda) : QStringLiteral("NULL"))
                           + (o.Lineas ? QStringLiteral(", d.Tasa, d.CBarras, d.Cantidad") : QStringLiteral(", d.Tasa, NULL, NULL")),
                       QStringLiteral("Det") + tipo);
        if (!lineas)
            return false;
    }
    if (o.Totales && tablas.contains(QStringLiteral("obra") + tipo.toLower())) {
        obra = hijas(QStringLiteral("d.Total"), QStringLiteral("Obra") + tipo);
        if (!obra)
            return false;
    }
    // The header's figures for the totals only when asked (each column read costs).
    const QString paraTotales = o.Totales ? QStringLiteral("g.Iva_Incluido, g.Iva, g.RecEq, g.IvaFijado, g.REqFijado, g.ImpTDescAbs")
                                          : QStringLiteral("NULL, g.Iva, NULL, NULL, NULL, NULL");
    // Columns not asked for are read as Null.
    const auto pide = [](bool si, const char* columnas) {
        return si ? QString::fromLatin1(columnas)
                  : QStringList(int(QByteArrayView(columnas).count(',') + 1), QStringLiteral("NULL")).join(QStringLiteral(", "));
    };
    auto q = db.prepare(QStringLiteral("SELECT g.Numero, g.Serie, g.Fecha, %4, %5, g.Pago, g.TotalMon%2, %6, g.Envio, %7, %8, "
                                       "g.Importe, g.rowid FROM %1 WHERE %3 ORDER BY g.rowid")
                            .arg(cabeceras, moneda, filtro, pide(o.Hora, "g.Hora"), pide(o.Cliente, "g.Cliente"),
                                 pide(o.Pagos, "g.FPago1, g.IPago1, g.FPago2, g.IPago2, g.FPago3, g.IPago3"), paraTotales,
                                 pide(o.Vendedor, "g.Vendedor")));
    if (!q || !q->bind(valores))
        return false;
    const bool ticket = tipo == QLatin1String("Ticket");
    // A document read whole goes to Cada when there is one, and leaves the list.
    const auto entrega = [&] {
        if (o.Cada) {
            o.Cada(salida.back());
            salida.pop_back();
        }
    };
    QString fechaLeida;
    QDate fecha;
    while (q->next()) {
        const QString envio = q->text(13);
        const bool llevado = !envio.isEmpty() && Llevado(tipo, envio);
        if (llevado && !o.Llevados)
            continue;
        Documento& d = salida.emplace_back();
        d.Llevado = llevado;
        d.Ano = ano;
        d.Vendedor = q->text(20);
        d.Base = l.centimos(ventasDiaImporte(*q, 21));
        d.Iva = q->number(15);
        d.Lineas_Leidas = hayLineas;
        d.Tipo = tipo;
        d.Numero = q->integer(0);
        d.Serie = q->text(1);
        // Consecutive documents mostly share their date.
        const QVariant f = q->value(2);
        if (f.typeId() != QMetaType::QString || f.toString() != fechaLeida || fechaLeida.isNull()) {
            fecha = ventasDiaFecha(f);
            fechaLeida = f.typeId() == QMetaType::QString ? f.toString() : QString();
        }
        d.Fecha = fecha;
        d.Hora = q->text(3);
        d.Cliente = q->text(4);
        d.Pago = q->text(5);
        d.A_Pagar = l.centimos(ventasDiaImporte(*q, 6));
        d.Cobrado = !(d.Pago.startsWith(u'0') && !ticket) && !l.formas.pago(d.Pago).second;
        if (o.Pagos) {
            std::array<VentasDiaHueco, 3> huecos;
            std::size_t n = 0;
            for (int k = 0; k < 3; ++k)
                if (!q->isNull(7 + 2 * k))
                    huecos[n++] = {q->text(7 + 2 * k), l.centimos(q->number(8 + 2 * k))};
            d.Pagos = ventasDiaReparte(l.formas, d.Pago, std::span<const VentasDiaHueco>(huecos.data(), n), d.A_Pagar, &d.Cambio);
        }
        const qint64 fila = q->integer(22);
        if (!o.Totales) {
            if (lineas && o.Lineas) {
                for (; lineas->de(fila); lineas->sigue())
                    l.lineas.push_back(ventasDiaLinea(lineas->fila()));
                l.guarda(d);
            }
            entrega();
            continue;
        }
        Cabecera_Guardada c;
        c.Tipo = tipo;
        c.Iva_Incluido = q->integer(14) == 1;
        c.Tasa_Documento = l.tasas(q->number(15));
        c.RecEq = ticket ? 0 : q->number(16);
        c.Iva_Fijado = q->isNull(17) ? -1 : l.tasas(q->number(17));
        c.REq_Fijado = q->isNull(18) ? -1 : l.tasas(q->number(18));
        c.Descuento_Abs = q->number(19);
        Universal::Datos_Totales& datos = l.datos;
        Datos_Guardados(c, l.x, datos);
        if (lineas)
            for (; lineas->de(fila); lineas->sigue()) {
                const platform::Query& r = lineas->fila();
                Universal::Linea_Totales linea;
                linea.Importe = ventasDiaValor(r.text(1));
                linea.Tasa = l.tasas(r.number(2));
                linea.Unidades = 0;
                datos.Lineas.push_back(linea);
                if (o.Lineas)
                    l.lineas.push_back(ventasDiaLinea(r));
            }
        l.guarda(d);
        if (obra)
            for (; obra->de(fila); obra->sigue())
                datos.Obra.push_back(obra->fila().number(1));
        d.Totales = Universal::Calcula_Totales(datos);
        entrega();
    }
    return q->lastErrorKind() == platform::DbError::None && (!lineas || lineas->ok()) && (!obra || obra->ok());
}

// At most how many headers one type of one yearly file holds (its last row), to make room for a
// long range's documents at once: room never used costs no memory.
qint64 ventasDiaCuenta(platform::Database& db, const QString& alias, const QString& tipo)
{
    const QVariant n = db.scalar(QStringLiteral("SELECT MAX(rowid) FROM %1.Gral%2").arg(alias, tipo));
    return n.isValid() ? std::clamp<qint64>(n.toLongLong(), 0, 1'000'000) : 0;
}

} // namespace

bool Lleva(const QString& Origen, const QString& Destino)
{
    if (Origen == QLatin1String("Fact"))
        return false;
    const bool factura = Destino.compare(QLatin1String("Fact"), Qt::CaseInsensitive) == 0;
    if (Origen == QLatin1String("Ticket"))
        return factura;
    return factura || Destino.compare(QLatin1String("Ticket"), Qt::CaseInsensitive) == 0;
}

bool Llevado(const QString& Tipo, const QString& Envio)
{
    const Universal::Enlace e = Universal::Lee_Enlace(Envio);
    return e.Pasado() && Lleva(Tipo, e.Tipo);
}

qint64 Documento::Efectivo() const
{
    if (!Cobrado)
        return 0;
    qint64 e = 0;
    for (const Parte& p : Pagos)
        if (p.Efectivo)
            e += p.Centimos;
    return e;
}

qint64 Resultado::Total() const
{
    qint64 t = 0;
    for (const Documento& d : Documentos)
        if (!d.Llevado)
            t += d.A_Pagar;
    return t;
}

qint64 Resultado::Efectivo() const
{
    qint64 t = 0;
    for (const Documento& d : Documentos)
        if (!d.Llevado)
            t += d.Efectivo();
    return t;
}

QString Nombre_Forma(const QString& Pago)
{
    return !Pago.isEmpty() && Pago.at(0).isDigit() ? Pago.mid(1) : Pago;
}

bool Cobrado(const QString& Tipo, const QString& Pago)
{
    // The desk stores its tickets with "0" (it offers no "Cobrado" box for them).
    if (Pago.startsWith(u'0') && Tipo != QLatin1String("Ticket"))
        return false;
    return Nombre_Forma(Pago).trimmed().compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) != 0;
}

std::vector<Parte> Reparte_Pagos(const QString& Pago_Texto, const std::vector<std::pair<QString, qint64>>& Huecos, qint64 A_Pagar,
                                const std::function<QString(const QString&)>& bancos, qint64* Cambio)
{
    VentasDiaFormas formas(bancos);
    return ventasDiaReparte(formas, Pago_Texto, Huecos, A_Pagar, Cambio);
}

double Tasa_Guardada(double valor)
{
    return platform::textValue(Basico::Numero_SQL(valor));
}

Contexto_Totales Lee_Contexto(platform::Database& db)
{
    Contexto_Totales x;
    x.Tasa_Defecto = Impuestos::Devuelve_Tasa_Defecto(db);
    x.Decimales_Totales = Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2);
    x.Decimales_Articulo = Monedas::Decimales_Articulo(Basico::Moneda_Activa).value_or(2);
    return x;
}

void Datos_Guardados(const Cabecera_Guardada& c, const Contexto_Totales& x, Universal::Datos_Totales& d)
{
    d.Lineas.clear();
    d.Obra.clear();
    d.Ticket = c.Tipo == QLatin1String("Ticket");
    d.Iva_Incluido = c.Iva_Incluido;
    d.Recargo_Cliente = !d.Ticket && c.RecEq > 0;
    d.Iva_Fijado = c.Iva_Fijado;
    d.REq_Fijado = c.REq_Fijado;
    d.Tasa_Documento = c.Tasa_Documento;
    d.Tasa_Defecto = x.Tasa_Defecto;
    d.Descuento_Abs = c.Descuento_Abs;
    d.Muestra_Base = d.Muestra_Iva = d.Muestra_Recargo = false;   // no breakdown text wanted
    d.Decimales_Totales = x.Decimales_Totales;
    d.Decimales_Articulo = x.Decimales_Articulo;
}

Resultado Lee(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
              const Opciones& o)
{
    Resultado r;
    if (!Desde.isValid() || !Hasta.isValid() || Desde >= Hasta)
        return r;
    const Contexto_Totales x = o.Totales ? Lee_Contexto(db) : Contexto_Totales {};
    QHash<QString, QString> vistos;
    VentasDiaLectura l {o, x, VentasDiaFormas([&db, &vistos](const QString& forma) {
                            auto it = vistos.constFind(forma);
                            if (it == vistos.cend())
                                it = vistos.insert(forma, FPago::Devuelve_Banco(db, forma));
                            return *it;
                        }),
                        {}, {}, {}, {}};
    QStringList tipos;
    if (o.Tickets)
        tipos << QStringLiteral("Ticket");
    if (o.Albaranes)
        tipos << QStringLiteral("Alb");
    if (o.Facturas)
        tipos << QStringLiteral("Fact");
    struct Ano {
        int ano;
        QString alias;
        QSet<QString> tablas;
        bool leido = true;   // attached
        bool ok = true;
    };
    std::vector<Ano> anos;
    for (int ano = Desde.year(); ano <= Hasta.addDays(-1).year(); ++ano) {
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!alias)
            anos.push_back({ano, QString(), {}, false, false});
        else if (!alias->isEmpty())
            anos.push_back({ano, *alias, ventasDiaTablas(db, *alias), true, true});
    }
    // Room for a long range's documents at once: each file's rows in the share of its year the
    // range covers (and a week more).
    if (Desde.daysTo(Hasta) > kVentasDiaDiasIndice && !o.Cada) {
        double n = 0;
        for (const Ano& a : anos) {
            const QDate inicio(a.ano, 1, 1);
            const double parte = std::min(1.0, double(std::max(Desde, inicio).daysTo(std::min(Hasta, inicio.addYears(1))) + 7)
                                                   / inicio.daysInYear());
            for (const QString& tipo : tipos)
                if (a.leido && a.tablas.contains(QStringLiteral("gral") + tipo.toLower()))
                    n += double(ventasDiaCuenta(db, a.alias, tipo)) * parte;
        }
        r.Documentos.reserve(std::size_t(n));
    }
    // By type, then by year.
    for (const QString& tipo : tipos)
        for (Ano& a : anos)
            if (a.leido)
                a.ok = ventasDiaTipo(db, a.ano, a.alias, a.tablas, tipo, Desde, Hasta, Serie, l, r.Documentos) && a.ok;
    for (const Ano& a : anos)
        if (!a.ok)
            r.No_Leidos << a.ano;
    return r;
}

} // namespace Ventas_Dia
