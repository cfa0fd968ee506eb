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
#include "platform/query.h"
#include "platform/sql_functions.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Cobros_Registro.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Ventas_Lectura.h"

namespace Ventas_Dia {

namespace {

// The same of a column: a number as stored, a text read as above.
double ventasDiaImporte(const platform::Query& q, int columna, VentasDiaTextos* textos = nullptr)
{
    if (q.isNumber(columna))
        return q.number(columna);
    if (textos && q.isText(columna))
        return textos->valor(q, columna);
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

std::vector<Parte> ventasDiaReparte(VentasDiaFormas& formas, const QString& Tipo, const QString& Pago_Texto,
                                    std::span<const VentasDiaHueco> Huecos, qint64 A_Pagar, qint64* Cambio, bool tomado)
{
    // What is taken under the document's method; collected naming none, the cash's (a held ticket
    // keeps no method: it took nothing yet).
    const auto delDocumento = [&](qint64 centimos) {
        const QString& forma = formas.pago(Pago_Texto).first;
        return tomado && Cobrado_Sin_Forma(Tipo, Pago_Texto) ? formas.efectivo(centimos) : formas.parte(forma, centimos);
    };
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
    const auto marca = [tomado](std::vector<Parte>& partes) {
        if (!tomado)
            for (Parte& p : partes)
                p.Cobrado = false;
    };
    if (pagos.empty()) {
        pagos.push_back(delDocumento(A_Pagar));
        marca(pagos);
        return pagos;
    }
    // What was handed over beyond the payable went back as change, out of the drawer in cash
    // whatever was handed over (a voucher or a card taken whole): off the last cash part, or a
    // cash part of its own. Both tills printed it so and the cashier paid it from the drawer.
    qint64 sobra = entregado - A_Pagar;
    if ((A_Pagar >= 0 && sobra > 0) || (A_Pagar < 0 && sobra < 0)) {
        if (Cambio)
            *Cambio = sobra;
        const auto efectivo = std::find_if(pagos.rbegin(), pagos.rend(), [](const Parte& p) { return p.Efectivo; });
        if (efectivo != pagos.rend())
            efectivo->Centimos -= sobra;
        else
            pagos.push_back(formas.efectivo(-sobra));
        std::erase_if(pagos, [](const Parte& p) { return p.Centimos == 0; });
    } else if (sobra != 0) {
        // Handed over short of the payable: the rest under the document's method.
        pagos.push_back(delDocumento(-sobra));
    }
    marca(pagos);
    return pagos;
}

// The column and amount of the first kept line out of range (as ventasDiaLineasEnRango).
std::pair<QString, double> ventasDiaLineaFuera(const std::vector<Linea>& lineas, const QString& columna)
{
    for (const Linea& linea : lineas) {
        if (!Basico::Importe_Valido(linea.Importe, false))
            return {columna + QStringLiteral(" de una línea"), linea.Importe};
        if (linea.Tasa && std::fabs(*linea.Tasa) > 100)
            return {QStringLiteral("Tasa de una línea"), *linea.Tasa};
    }
    return {columna, 0};
}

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

// The stored lines of one type of a yearly file, read in one pass over the line table in stored
// order and kept under their document's number: for a long range of most of the year, which
// would look each document's up. A document's lines are those of its number and of a series
// equal to its own as the file compares them (NOCASE_ES), in stored order, as the join gives them;
// one whose number is no whole number has its own looked up.
class VentasDiaLineasAno {
public:
    // What a line gives: its amount, its rate (unset when Null), its code and quantity (when asked).
    using Cada = std::function<void(double, std::optional<double>, const QString&, const QString&)>;

    bool lee(platform::Database& db, const QString& alias, const QString& tipo, const QString& moneda, bool textos,
             VentasDiaTextos& leidos)
    {
        m_db = &db;
        m_consulta = QStringLiteral("SELECT d.TotalMon%1, d.Tasa, %2 FROM %3.Det%4 d WHERE d.Numero = (SELECT Numero FROM %3.Gral%4 "
                                    "WHERE rowid = ?) AND d.Serie = (SELECT Serie FROM %3.Gral%4 WHERE rowid = ?) ORDER BY d.rowid")
                         .arg(moneda, textos ? QStringLiteral("d.CBarras, d.Cantidad") : QStringLiteral("NULL, NULL"), alias, tipo);
        auto q = db.prepare(QStringLiteral("SELECT d.Numero, d.Serie, d.TotalMon%1, d.Tasa, %2 FROM %3.Det%4 d NOT INDEXED")
                                .arg(moneda, textos ? QStringLiteral("d.CBarras, d.Cantidad") : QStringLiteral("NULL, NULL"), alias, tipo));
        if (!q || !q->bind({}))
            return false;
        m_lineas.reserve(std::size_t(std::clamp<qint64>(
            db.scalar(QStringLiteral("SELECT MAX(rowid) FROM %1.Det%2").arg(alias, tipo)).toLongLong(), 0, 2'000'000)));
        while (q->next()) {
            // (a number that is no whole number, or a series that is Null, joins no document read here)
            const auto numero = entero(*q, 0);
            if (!numero || q->isNull(1))
                continue;
            m_lineas.push_back({*numero, leidos(*q, 1), ventasDiaImporte(*q, 2, &leidos),
                                q->isNull(3) ? std::nullopt : std::optional<double>(q->number(3)), leidos(*q, 4), leidos(*q, 5)});
        }
        // Each number's runs of lines.
        for (std::size_t i = 0, desde = 0; i < m_lineas.size(); ++i)
            if (i + 1 == m_lineas.size() || m_lineas[i + 1].numero != m_lineas[i].numero) {
                m_tramos[m_lineas[i].numero].push_back({qint32(desde), qint32(i + 1)});
                desde = i + 1;
            }
        return q->lastErrorKind() == platform::DbError::None;
    }

    // The lines of the header at the current row of `cab` (its number, series and row in columns
    // 0, 1 and `fila`).
    bool de(const platform::Query& cab, int fila, VentasDiaTextos& leidos, const Cada& cada)
    {
        if (cab.isNull(1))
            return true;
        const auto numero = entero(cab, 0);
        if (!numero) {
            if (cab.isNull(0))
                return true;
            // Its own lines looked up as the join compares them.
            if (!m_suya)
                m_suya = m_db->prepare(m_consulta);
            if (!m_suya || !m_suya->bind({cab.integer(fila), cab.integer(fila)}))
                return false;
            while (m_suya->next())
                cada(ventasDiaImporte(*m_suya, 0, &leidos), m_suya->isNull(1) ? std::nullopt : std::optional<double>(m_suya->number(1)),
                     leidos(*m_suya, 2), leidos(*m_suya, 3));
            return m_suya->lastErrorKind() == platform::DbError::None;
        }
        const auto it = m_tramos.constFind(*numero);
        if (it == m_tramos.cend())
            return true;
        const QString serie = leidos(cab, 1);
        for (const auto& [desde, hasta] : *it)
            for (qint32 i = desde; i < hasta; ++i) {
                const VentasDiaLineaAno& x = m_lineas[std::size_t(i)];
                if (igual(x.serie, serie))
                    cada(x.importe, x.tasa, x.codigo, x.cantidad);
            }
        return true;
    }

private:
    struct VentasDiaLineaAno {
        qint64 numero = 0;
        QString serie;
        double importe = 0;
        std::optional<double> tasa;
        QString codigo, cantidad;
    };
    // A number stored whole (an integer, or a real without fraction); nullopt for any other.
    static std::optional<qint64> entero(const platform::Query& q, int columna)
    {
        if (q.isNull(columna) || q.isText(columna))
            return std::nullopt;
        const qint64 n = q.integer(columna);
        return double(n) == q.number(columna) ? std::optional(n) : std::nullopt;
    }
    // Two series as the file compares them (the last pair of different texts kept).
    bool igual(const QString& a, const QString& b)
    {
        if (a == b)
            return true;
        if (a != m_a || b != m_b) {
            m_a = a;
            m_b = b;
            m_igual = platform::sqlfunctions::compareTexts(a.toUtf8(), b.toUtf8()) == 0;
        }
        return m_igual;
    }
    platform::Database* m_db = nullptr;
    QString m_consulta;
    std::unique_ptr<platform::Query> m_suya;
    std::vector<VentasDiaLineaAno> m_lineas;
    QHash<qint64, std::vector<std::pair<qint32, qint32>>> m_tramos;   // each number's runs of lines
    QString m_a, m_b;
    bool m_igual = false;
};

// At most how many headers one type of one yearly file holds (its last row), to make room for a
// long range's documents at once: room never used costs no memory.
qint64 ventasDiaCuenta(platform::Database& db, const QString& alias, const QString& tipo)
{
    const QVariant n = db.scalar(QStringLiteral("SELECT MAX(rowid) FROM %1.Gral%2").arg(alias, tipo));
    return n.isValid() ? std::clamp<qint64>(n.toLongLong(), 0, 1'000'000) : 0;
}

} // namespace

bool ventasDiaLineasEnRango(const std::vector<Linea>& lineas)
{
    return std::all_of(lineas.begin(), lineas.end(), [](const Linea& linea) {
        return Basico::Importe_Valido(linea.Importe, false) && (!linea.Tasa || std::fabs(*linea.Tasa) <= 100);
    });
}

bool ventasDiaTotalesEnRango(const Universal::Totales& t)
{
    for (const double importe : {t.Base, t.Iva, t.Recargo, t.Retencion, t.Total, t.A_Pagar})
        if (!Basico::Importe_Valido(importe, false))
            return false;
    return std::all_of(t.Tasas.begin(), t.Tasas.end(), [](const Universal::Tasa_Totales& tasa) {
        return Basico::Importe_Valido(tasa.Base, false) && Basico::Importe_Valido(tasa.Iva, false)
            && Basico::Importe_Valido(tasa.Recargo, false) && Basico::Importe_Valido(tasa.Importe, false);
    });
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

// The documents of one type of one yearly file.
bool ventasDiaTipo(platform::Database& db, int ano, const QString& alias, const QSet<QString>& tablas, const QString& tipo,
                   const QDate& desde, const QDate& hasta, const std::optional<QString>& serie, VentasDiaLectura& l,
                   std::vector<Documento>& salida, const QList<qint64>* numeros)
{
    const Opciones& o = l.o;
    if (!tablas.contains(QStringLiteral("gral") + tipo.toLower()))
        return true;
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // A long range reads every header of the file in stored order; its date index would make the
    // rows come in date order, to be sorted back.
    const qint64 dias = numeros ? 0 : std::max(desde, QDate(ano, 1, 1)).daysTo(std::min(hasta, QDate(ano + 1, 1, 1)));
    const QString cabeceras = QStringLiteral("%1.Gral%2 g").arg(alias, tipo)
                              + (dias > kVentasDiaDiasIndice ? QStringLiteral(" NOT INDEXED") : QString());
    QString filtro = QStringLiteral("g.Fecha >= ? AND g.Fecha < ?");
    QVariantList valores {desde.toString(kVentasDiaFecha), hasta.toString(kVentasDiaFecha)};
    if (numeros) {
        // The documents of those numbers, whatever their date.
        filtro = QStringLiteral("g.Numero IN (%1)").arg(QStringList(numeros->size(), QStringLiteral("?")).join(u','));
        valores.clear();
        for (qint64 n : *numeros)
            valores << n;
    }
    if (serie) {
        filtro += QStringLiteral(" AND g.Serie = ?");
        valores << *serie;
    }
    // A long range's headers are read through and their dates compared here as the file compares
    // them, each date's text once (consecutive headers mostly share theirs); a date stored as no
    // text is out of range, as in SQL.
    const bool fechasAqui = !numeros && dias > kVentasDiaDiasIndice;
    const QString filtroCabeceras = !fechasAqui ? filtro : serie ? QStringLiteral("g.Serie = ?") : QStringLiteral("1");
    const QVariantList valoresCabeceras = !fechasAqui ? valores : serie ? QVariantList {*serie} : QVariantList {};
    const QByteArray desdeTexto = desde.toString(kVentasDiaFecha).toUtf8(), hastaTexto = hasta.toString(kVentasDiaFecha).toUtf8();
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
    std::optional<VentasDiaLineasAno> lineasAno;
    if (hayLineas && (o.Totales || o.Lineas) && dias > kVentasDiaDiasIndice && 2 * dias >= QDate(ano, 1, 1).daysInYear()) {
        lineasAno.emplace();
        if (!lineasAno->lee(db, alias, tipo, moneda, o.Lineas, l.textos))
            return false;
    } else if (hayLineas && (o.Totales || o.Lineas)) {
        lineas = hijas(QStringLiteral("d.TotalMon%1").arg(moneda)
                           + (o.Lineas ? QStringLiteral(", d.Tasa, d.CBarras, d.Cantidad") : QStringLiteral(", d.Tasa, NULL, NULL")),
                       QStringLiteral("Det") + tipo);
        if (!lineas)
            return false;
    }
    if (o.Totales && tablas.contains(QStringLiteral("obra") + tipo.toLower())) {
        obra = hijas(QStringLiteral("d.Total, d.Horas"), QStringLiteral("Obra") + tipo);
        if (!obra)
            return false;
    }
    // The header's figures for the totals only when asked (each column read costs).
    const QString paraTotales = o.Totales ? QStringLiteral("g.Iva_Incluido, g.Iva, g.RecEq, g.IvaFijado, g.REqFijado, g.ImpTDescAbs")
                                          : QStringLiteral("g.Iva_Incluido, g.Iva, NULL, NULL, NULL, NULL");
    // Columns not asked for are read as Null.
    const auto pide = [](bool si, const char* columnas) {
        return si ? QString::fromLatin1(columnas)
                  : QStringList(int(QByteArrayView(columnas).count(',') + 1), QStringLiteral("NULL")).join(QStringLiteral(", "));
    };
    auto q = db.prepare(QStringLiteral("SELECT g.Numero, g.Serie, g.Fecha, %4, %5, g.Pago, g.TotalMon%2, %6, %9, %7, %8, "
                                       "g.Importe, g.rowid, %10, %11 FROM %1 WHERE %3 ORDER BY g.rowid")
                            .arg(cabeceras, moneda, filtroCabeceras, pide(o.Hora, "g.Hora"), pide(o.Cliente, "g.Cliente"),
                                 pide(o.Pagos, "g.FPago1, g.IPago1, g.FPago2, g.IPago2, g.FPago3, g.IPago3"), paraTotales,
                                 pide(o.Vendedor, "g.Vendedor"), pide(l.conEnlaces, "g.Envio"))
                            .arg(pide(o.Dos_Totales, "g.TotalMon1, g.TotalMon2"), pide(o.Totales, "g.Retencion")));
    if (!q || !q->bind(valoresCabeceras))
        return false;
    const bool ticket = tipo == QLatin1String("Ticket");
    // The lines of the header of row `fila` (the current one of q).
    const auto lineasDe = [&](qint64 fila, const VentasDiaLineasAno::Cada& cada) {
        if (lineasAno)
            return lineasAno->de(*q, 22, l.textos, cada);
        for (; lineas->de(fila); lineas->sigue()) {
            const platform::Query& r = lineas->fila();
            cada(ventasDiaImporte(r, 1, &l.textos), r.isNull(2) ? std::nullopt : std::optional<double>(r.number(2)), l.textos(r, 3),
                 l.textos(r, 4));
        }
        return true;
    };
    // A document read whole goes to Cada when there is one, and leaves the list.
    const auto entrega = [&] {
        if (o.Cada) {
            o.Cada(salida.back());
            salida.pop_back();
        }
    };
    QByteArray fechaLeida;
    bool conFecha = false;
    bool lineasMal = false;   // a document's own lines could not be looked up
    QDate fecha;
    bool fuera = false;
    VentasDiaTextos& textos = l.textos;
    bool enRangoFecha = true;
    while (q->next()) {
        // Consecutive documents mostly share their date (its text compared as stored).
        const QByteArrayView fechaTexto = q->utf8(2);
        if (fechaTexto.isNull() || !conFecha || QByteArrayView(fechaLeida) != fechaTexto) {
            fecha = ventasDiaFecha(q->value(2));
            conFecha = !fechaTexto.isNull();
            fechaLeida = fechaTexto.toByteArray();
            enRangoFecha = !fechasAqui
                           || (conFecha && platform::sqlfunctions::compareTexts(fechaLeida, desdeTexto) >= 0
                               && platform::sqlfunctions::compareTexts(fechaLeida, hastaTexto) < 0);
        }
        if (!enRangoFecha)
            continue;
        // (the links only when they say who carries a sale)
        const Universal::Enlace enlace = l.conEnlaces ? Universal::Lee_Enlace(q->text(13)) : Universal::Enlace {};
        const QString serieLeida = textos(*q, 1);
        const qint64 numero = q->integer(0);
        const bool llevado = l.conEnlaces
                             && ((enlace.Pasado() && Lleva(tipo, enlace.Tipo) && l.enlaces.llevado(db, ano, serieLeida, enlace, alias, tipo, numero, fecha))
                                 || l.enlaces.dejado(tipo, numero, serieLeida, ano, fecha));
        if (llevado && !o.Llevados)
            continue;
        const QString pagoLeido = textos(*q, 5);
        // A document with an amount outside the money range is left out and its file told as
        // not read: its figures would overflow the day's.
        std::array<VentasDiaHueco, 3> huecos;
        std::size_t n = 0;
        bool enRango = true;
        int huecoFuera = 0;
        if (o.Pagos)
            for (int k = 0; k < 3 && enRango; ++k) {
                if (q->isNull(7 + 2 * k))
                    continue;
                const auto centimos = l.centimos(q->number(8 + 2 * k));
                enRango = centimos.has_value();
                huecoFuera = k;
                huecos[n++] = {textos(*q, 7 + 2 * k), centimos.value_or(0)};
            }
        // (a header's amounts are numbers: read as they come)
        const auto base = l.centimos(ventasDiaImporte(*q, 21));
        const auto aPagar = l.centimos(ventasDiaImporte(*q, 6));
        if (!enRango || !base || !aPagar) {
            if (!enRango)
                l.fuera(ano, tipo, numero, serieLeida, QStringLiteral("IPago%1").arg(huecoFuera + 1), q->number(8 + 2 * huecoFuera));
            else if (!aPagar)
                l.fuera(ano, tipo, numero, serieLeida, QStringLiteral("TotalMon") + moneda, ventasDiaImporte(*q, 6));
            else
                l.fuera(ano, tipo, numero, serieLeida, QStringLiteral("Importe"), ventasDiaImporte(*q, 21));
            fuera = true;
            continue;
        }
        const std::span<const VentasDiaHueco> huecosLeidos(huecos.data(), n);
        const bool cobrado = (l.conCobrado || o.Albaranes_Cobrados) ? ventasDiaCobrado(tipo, pagoLeido, huecosLeidos) : true;
        if (o.Albaranes_Cobrados && tipo == QLatin1String("Alb") && !cobrado) {
            continue;
        }
        Documento& d = salida.emplace_back();
        d.Llevado = llevado;
        d.Ano = ano;
        if (o.Vendedor)
            d.Vendedor = textos(*q, 20);
        d.Base = *base;
        d.Iva = q->number(15);
        d.Iva_Incluido = q->integer(14) == 1;
        d.Lineas_Leidas = hayLineas;
        d.Tipo = tipo;
        d.Numero = numero;
        d.Serie = serieLeida;
        d.Fecha = fecha;
        if (o.Hora)
            d.Hora = textos(*q, 3);
        if (o.Cliente)
            d.Cliente = textos(*q, 4);
        d.Pago = pagoLeido;
        d.A_Pagar = *aPagar;
        d.Pagable = d.A_Pagar;
        if (o.Dos_Totales) {
            const auto uno = Centimos(q->number(23)), dos = Centimos(q->number(24));
            if (uno && dos)
                d.Totales_Monedas.emplace(*uno, *dos);
        }
        d.Cobrado = cobrado;
        if (o.Pagos)
            d.Pagos = ventasDiaReparte(l.formas, tipo, d.Pago, huecosLeidos, d.A_Pagar, &d.Cambio,
                                       Cobrado(tipo, d.Pago, ventasDiaTomados(huecosLeidos)));
        const qint64 fila = q->integer(22);
        if (!o.Totales) {
            if ((lineas || lineasAno) && o.Lineas) {
                lineasMal = !lineasDe(fila, [&l](double importe, std::optional<double> tasa, const QString& codigo, const QString& cantidad) {
                    l.lineas.push_back({codigo, cantidad, tasa, importe});
                }) || lineasMal;
                if (!ventasDiaLineasEnRango(l.lineas)) {
                    const auto [campo, valor] = ventasDiaLineaFuera(l.lineas, QStringLiteral("TotalMon") + moneda);
                    l.fuera(ano, tipo, numero, serieLeida, campo, valor);
                    l.lineas.clear();
                    salida.pop_back();
                    fuera = true;
                    continue;
                }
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
        c.Retencion = Tasa_Guardada(q->number(25));
        Universal::Datos_Totales& datos = l.datos;
        Datos_Guardados(c, l.x, datos);
        if (lineas || lineasAno)
            lineasMal = !lineasDe(fila, [&](double importe, std::optional<double> tasa, const QString& codigo, const QString& cantidad) {
                Universal::Linea_Totales linea;
                linea.Importe = importe;
                linea.Tasa = l.tasas(tasa.value_or(0));
                linea.Unidades = 0;
                datos.Lineas.push_back(linea);
                if (o.Lineas)
                    l.lineas.push_back({codigo, cantidad, tasa, importe});
            }) || lineasMal;
        if (obra)
            for (; obra->de(fila); obra->sigue()) {
                datos.Obra.push_back(obra->fila().number(1));
                d.Horas_Obra += Tasa_Guardada(obra->fila().number(2));
            }
        d.Con_Obra = !datos.Obra.empty();
        d.Totales = Universal::Calcula_Totales(datos);
        if (!ventasDiaLineasEnRango(l.lineas) || !ventasDiaTotalesEnRango(d.Totales)) {
            if (!ventasDiaLineasEnRango(l.lineas)) {
                const auto [campo, valor] = ventasDiaLineaFuera(l.lineas, QStringLiteral("TotalMon") + moneda);
                l.fuera(ano, tipo, numero, serieLeida, campo, valor);
            } else {
                // A stored line out of range, else the total its lines make.
                const auto mala = std::find_if(datos.Lineas.begin(), datos.Lineas.end(), [](const Universal::Linea_Totales& x) {
                    return !Basico::Importe_Valido(x.Importe, false);
                });
                if (mala != datos.Lineas.end())
                    l.fuera(ano, tipo, numero, serieLeida, QStringLiteral("TotalMon") + moneda + QStringLiteral(" de una línea"),
                            mala->Importe);
                else
                    l.fuera(ano, tipo, numero, serieLeida, QStringLiteral("el total de sus líneas"), d.Totales.Total);
            }
            l.lineas.clear();
            salida.pop_back();
            fuera = true;
            continue;
        }
        l.guarda(d);
        entrega();
    }
    return !fuera && !lineasMal && q->lastErrorKind() == platform::DbError::None && (!lineas || lineas->ok()) && (!obra || obra->ok());
}

QString Texto_Importe_Danado(const Importe_Danado& d)
{
    QString documento = d.Tipo == QLatin1String("Fact")  ? QStringLiteral("La factura")
                        : d.Tipo == QLatin1String("Alb") ? QStringLiteral("El albarán")
                                                        : QStringLiteral("El ticket");
    documento += u' ' + QString::number(d.Numero);
    if (!d.Serie.trimmed().isEmpty())
        documento += QStringLiteral(" de la serie ") + d.Serie.trimmed();
    QString valor = QString::number(d.Valor, 'g', 15);
    valor.replace(u'.', u',').replace(u'e', u'E');
    return QStringLiteral("%1 de %2 guarda un importe no válido (%3) en %4")
        .arg(documento, Basico::Nombre_Base_Ano(d.Ano), valor, d.Campo);
}

std::optional<qint64> Centimos(double Importe)
{
    if (!Basico::Importe_Valido(Importe, false))
        return std::nullopt;
    return std::llround(Monedas::Redondea_Decimales(Importe, 2) * 100);
}

bool Importes_En_Rango(const std::vector<double>& Importes)
{
    return std::all_of(Importes.begin(), Importes.end(), [](double v) { return Centimos(v).has_value(); });
}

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

QString Parte::Cuenta() const
{
    return Cobrado ? Banco : kCuentaPendiente;
}

qint64 Documento::Efectivo() const
{
    qint64 e = 0;
    for (const Parte& p : Pagos)
        if (p.Efectivo && p.Cobrado)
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

QHash<QString, qint64> Resultado::Cuentas() const
{
    QHash<QString, qint64> c;
    for (const Documento& d : Documentos)
        if (!d.Llevado)
            for (const Parte& p : d.Pagos)
                c[p.Cuenta()] += p.Centimos;
    return c;
}

qint64 Resultado::No_Efectivo_En_Caja() const
{
    qint64 t = 0;
    for (const Documento& d : Documentos)
        if (!d.Llevado)
            for (const Parte& p : d.Pagos)
                if (p.Cobrado && !p.Efectivo && FPago::Es_Banco_Caja(p.Banco.trimmed()))
                    t += p.Centimos;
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

bool Cobrado(const QString& Tipo, const QString& Pago, bool Huecos_Tomados)
{
    // The desk stores its tickets with "0" (it offers no "Cobrado" box for them); the payment
    // window fills the slots with what was handed over.
    if (Pago.startsWith(u'0') && Tipo != QLatin1String("Ticket") && !Huecos_Tomados)
        return false;
    return Nombre_Forma(Pago).trimmed().compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) != 0;
}

std::vector<Parte> Reparte_Pagos(const QString& Pago_Texto, const std::vector<std::pair<QString, qint64>>& Huecos, qint64 A_Pagar,
                                const std::function<QString(const QString&)>& bancos, qint64* Cambio,
                                const QString& Forma_Efectivo, const QString& Tipo)
{
    VentasDiaFormas formas(bancos, Forma_Efectivo);
    return ventasDiaReparte(formas, Tipo, Pago_Texto, Huecos, A_Pagar, Cambio, Cobrado(Tipo, Pago_Texto, ventasDiaTomados(Huecos)));
}

bool Cobrado_Sin_Forma(const QString& Tipo, const QString& Pago)
{
    return Tipo != QLatin1String("Ticket") && Pago.startsWith(u'1') && Nombre_Forma(Pago).trimmed().isEmpty();
}

bool En_Espera(const QString& Tipo, const QString& Pago, bool Huecos_Con_Importe)
{
    return Tipo == QLatin1String("Ticket") && Pago.startsWith(u'0') && !Huecos_Con_Importe;
}

QString Forma_Efectivo(platform::Database& db)
{
    const Cobro::Formas_Pago f = Cobro::Carga_Formas_Pago(db);
    const std::size_t i = std::size_t(f.Fila_Efectivo - 1);
    if (i >= f.Nombres.size() || !FPago::Es_Banco_Caja(FPago::Devuelve_Banco(db, f.Nombres[i]).trimmed()))
        return QString();
    return f.Nombres[i];
}

Lugar_Efectivo Efectivo_De(platform::Database& db)
{
    Lugar_Efectivo e {Forma_Efectivo(db), QString()};
    if (e.Forma.isEmpty())
        e.Forma = QStringLiteral("Efectivo");
    e.Banco = FPago::Devuelve_Banco(db, e.Forma).trimmed();
    if (e.Banco.isEmpty())
        e.Banco = QStringLiteral("Caja");
    return e;
}

Parte Sin_Lugar_En_Efectivo(const Parte& p, const Lugar_Efectivo& Efectivo)
{
    if (!p.Cobrado || p.Vale || p.Forma.trimmed().isEmpty())
        return p;
    Parte r = p;
    r.Forma = Efectivo.Forma;
    r.Banco = Efectivo.Banco;
    r.Efectivo = true;
    return r;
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
    d.Retencion = c.Retencion;
    d.Muestra_Base = d.Muestra_Iva = d.Muestra_Recargo = false;   // no breakdown text wanted
    d.Decimales_Totales = x.Decimales_Totales;
    d.Decimales_Articulo = x.Decimales_Articulo;
}

Resultado Lee_Guardados(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                        const Opciones& o)
{
    Resultado r;
    if (!Desde.isValid() || !Hasta.isValid() || Desde >= Hasta)
        return r;
    const Contexto_Totales x = o.Totales ? Lee_Contexto(db) : Contexto_Totales {};
    QHash<QString, QString> vistos;
    VentasDiaLectura l {o, x,
                        VentasDiaFormas(
                            [&db, &vistos](const QString& forma) {
                                auto it = vistos.constFind(forma);
                                if (it == vistos.cend())
                                    it = vistos.insert(forma, FPago::Devuelve_Banco(db, forma));
                                return *it;
                            },
                            o.Pagos ? Forma_Efectivo(db) : QString()),
                        {}, {}, {}, {}, {}};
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
    // The links of the range's files and of the year before (a source of December passed on in
    // January).
    for (int ano = Desde.year() - 1; ano <= Hasta.addDays(-1).year(); ++ano) {
        const auto it = std::find_if(anos.begin(), anos.end(), [ano](const Ano& a) { return a.ano == ano; });
        if (it != anos.end()) {
            if (it->leido && !l.enlaces.lee(db, ano, it->alias, it->tablas, l.danado))
                it->ok = false;
            continue;
        }
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (alias && !alias->isEmpty())
            l.enlaces.lee(db, ano, *alias, ventasDiaTablas(db, *alias), l.danado);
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
    if (!r.No_Leidos.isEmpty())
        r.Danado = l.danado;
    return r;
}

} // namespace Ventas_Dia
