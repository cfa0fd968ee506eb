#include "sales/Ventas_Dia.h"

#include <QHash>
#include <cmath>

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

// A stored amount, a decimal comma read as a point.
double ventasDiaValor(const QString& texto)
{
    return platform::textValue(QString(texto).replace(u',', u'.'));
}

bool ventasDiaHayTabla(platform::Database& db, const QString& alias, const QString& tabla)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ? "
                                                "COLLATE NOCASE"),
                                 {alias, tabla});
    return v.isValid() && v.toLongLong() > 0;
}

// A stored date: its leading "yyyy-mm-dd" read at once, any other form as the layer reads it.
QDate ventasDiaFecha(const QVariant& valor)
{
    const QString t = valor.toString();
    const QDate f = t.size() >= 10 ? QDate::fromString(QStringView(t).left(10), Qt::ISODate) : QDate();
    return f.isValid() ? f : platform::dateFromDb(valor).date();
}

struct VentasDiaLinea {
    double importe;
    double tasa;
    Linea guardada;
};

const std::vector<VentasDiaLinea> kVentasDiaSinLineas;

// The documents of one type of one yearly file.
bool ventasDiaTipo(platform::Database& db, int ano, const QString& alias, const QString& tipo, const QDate& desde,
                   const QDate& hasta, const std::optional<QString>& serie, const Opciones& o, const Contexto_Totales& x,
                   const std::function<QString(const QString&)>& bancos, std::vector<Documento>& salida)
{
    if (!ventasDiaHayTabla(db, alias, QStringLiteral("Gral") + tipo))
        return true;
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    QString filtro = QStringLiteral("g.Fecha >= ? AND g.Fecha < ?");
    QVariantList valores {desde.toString(kVentasDiaFecha), hasta.toString(kVentasDiaFecha)};
    if (serie) {
        filtro += QStringLiteral(" AND g.Serie = ?");
        valores << *serie;
    }
    bool ok = true;
    // Lines and labour of the documents of the range, by their header's row.
    QHash<qint64, std::vector<VentasDiaLinea>> lineas;
    QHash<qint64, std::vector<double>> obra;
    const bool hayLineas = ventasDiaHayTabla(db, alias, QStringLiteral("Det") + tipo);
    if (hayLineas && (o.Totales || o.Lineas)) {
        auto q = db.prepare(QStringLiteral("SELECT g.rowid, d.TotalMon%3, d.Tasa, d.CBarras, d.Cantidad FROM %1.Det%2 d "
                                           "JOIN %1.Gral%2 g ON g.Numero = d.Numero AND g.Serie = d.Serie WHERE %4 "
                                           "ORDER BY d.rowid")
                                .arg(alias, tipo, moneda, filtro));
        if (!q || !q->bind(valores))
            return false;
        while (q->next()) {
            VentasDiaLinea l {};
            if (o.Totales) {
                l.importe = ventasDiaValor(q->text(1));
                l.tasa = Tasa_Guardada(q->number(2));
            }
            if (o.Lineas)
                l.guardada = {q->text(3), q->text(4), q->isNull(2) ? std::nullopt : std::optional<double>(q->number(2))};
            lineas[q->integer(0)].push_back(std::move(l));
        }
        ok = q->lastErrorKind() == platform::DbError::None;
    }
    if (o.Totales && ventasDiaHayTabla(db, alias, QStringLiteral("Obra") + tipo)) {
        auto q = db.prepare(QStringLiteral("SELECT g.rowid, d.Total FROM %1.Obra%2 d JOIN %1.Gral%2 g "
                                           "ON g.Numero = d.Numero AND g.Serie = d.Serie WHERE %3 ORDER BY d.rowid")
                                .arg(alias, tipo, filtro));
        if (!q || !q->bind(valores))
            return false;
        while (q->next())
            obra[q->integer(0)].push_back(q->number(1));
        ok = ok && q->lastErrorKind() == platform::DbError::None;
    }
    auto q = db.prepare(QStringLiteral("SELECT g.Numero, g.Serie, g.Fecha, g.Hora, g.Cliente, g.Pago, g.TotalMon%3, g.FPago1, "
                                       "g.IPago1, g.FPago2, g.IPago2, g.FPago3, g.IPago3, g.Envio, g.Iva_Incluido, g.Iva, "
                                       "g.RecEq, g.IvaFijado, g.REqFijado, g.ImpTDescAbs, g.Vendedor, g.Importe, g.rowid FROM %1.Gral%2 g "
                                       "WHERE %4 "
                                       "ORDER BY g.rowid")
                            .arg(alias, tipo, moneda, filtro));
    if (!q || !q->bind(valores))
        return false;
    Universal::Datos_Totales datos;
    while (q->next()) {
        const bool llevado = Llevado(tipo, q->text(13));
        if (llevado && !o.Llevados)
            continue;
        Documento d;
        d.Llevado = llevado;
        d.Ano = ano;
        d.Vendedor = q->text(20);
        d.Base = ventasDiaCentimos(ventasDiaValor(q->text(21)));
        d.Iva = q->number(15);
        d.Lineas_Leidas = hayLineas;
        d.Tipo = tipo;
        d.Numero = q->integer(0);
        d.Serie = q->text(1);
        d.Fecha = ventasDiaFecha(q->value(2));
        d.Hora = q->text(3);
        d.Cliente = q->text(4);
        d.Pago = q->text(5);
        d.A_Pagar = ventasDiaCentimos(ventasDiaValor(q->text(6)));
        d.Cobrado = Cobrado(tipo, d.Pago);
        std::vector<std::pair<QString, qint64>> huecos;
        for (int k = 0; k < 3; ++k)
            if (!q->isNull(7 + 2 * k))
                huecos.emplace_back(q->text(7 + 2 * k), ventasDiaCentimos(q->number(8 + 2 * k)));
        d.Pagos = Reparte_Pagos(d.Pago, huecos, d.A_Pagar, bancos, &d.Cambio);
        const auto hallada = lineas.constFind(q->integer(22));
        const std::vector<VentasDiaLinea>& suyas = hallada == lineas.cend() ? kVentasDiaSinLineas : *hallada;
        if (!o.Totales) {
            if (o.Lineas)
                for (const VentasDiaLinea& l : suyas)
                    d.Lineas.push_back(l.guardada);
            salida.push_back(std::move(d));
            continue;
        }
        Cabecera_Guardada c;
        c.Tipo = tipo;
        c.Iva_Incluido = q->integer(14) == 1;
        c.Tasa_Documento = Tasa_Guardada(q->number(15));
        c.RecEq = tipo == QLatin1String("Ticket") ? 0 : q->number(16);
        c.Iva_Fijado = q->isNull(17) ? -1 : Tasa_Guardada(q->number(17));
        c.REq_Fijado = q->isNull(18) ? -1 : Tasa_Guardada(q->number(18));
        c.Descuento_Abs = q->number(19);
        Datos_Guardados(c, x, datos);
        for (const VentasDiaLinea& l : suyas) {
            Universal::Linea_Totales linea;
            linea.Importe = l.importe;
            linea.Tasa = l.tasa;
            linea.Unidades = 0;
            datos.Lineas.push_back(linea);
            if (o.Lineas)
                d.Lineas.push_back(l.guardada);
        }
        datos.Obra = obra.value(q->integer(22));
        d.Totales = Universal::Calcula_Totales(datos);
        salida.push_back(std::move(d));
    }
    return ok && q->lastErrorKind() == platform::DbError::None;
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
    const auto parte = [&](const QString& forma, qint64 centimos) {
        Parte p;
        p.Forma = forma;
        p.Banco = forma.isEmpty() ? QString() : bancos(forma);
        p.Centimos = centimos;
        p.Efectivo = FPago::Es_Banco_Caja(p.Banco.trimmed())
                     || forma.trimmed().compare(QLatin1String("Efectivo"), Qt::CaseInsensitive) == 0;
        return p;
    };
    std::vector<Parte> pagos;
    qint64 entregado = 0;
    for (const auto& [forma, centimos] : Huecos) {
        if (centimos == 0)
            continue;
        pagos.push_back(parte(forma, centimos));
        entregado += centimos;
    }
    if (Cambio)
        *Cambio = 0;
    if (pagos.empty())
        return {parte(Nombre_Forma(Pago_Texto), A_Pagar)};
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
        pagos.push_back(parte(Nombre_Forma(Pago_Texto), -sobra));
    }
    return pagos;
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
    const Contexto_Totales x = Lee_Contexto(db);
    QHash<QString, QString> vistos;
    const std::function<QString(const QString&)> bancos = [&db, &vistos](const QString& forma) {
        auto it = vistos.constFind(forma);
        if (it == vistos.cend())
            it = vistos.insert(forma, FPago::Devuelve_Banco(db, forma));
        return *it;
    };
    QStringList tipos;
    if (o.Tickets)
        tipos << QStringLiteral("Ticket");
    if (o.Albaranes)
        tipos << QStringLiteral("Alb");
    if (o.Facturas)
        tipos << QStringLiteral("Fact");
    std::vector<Documento> porTipo[3];
    for (int ano = Desde.year(); ano <= Hasta.addDays(-1).year(); ++ano) {
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!alias) {
            r.No_Leidos << ano;
            continue;
        }
        if (alias->isEmpty())
            continue;
        bool ok = true;
        for (int t = 0; t < tipos.size(); ++t)
            ok = ventasDiaTipo(db, ano, *alias, tipos[t], Desde, Hasta, Serie, o, x, bancos, porTipo[t]) && ok;
        if (!ok)
            r.No_Leidos << ano;
    }
    for (auto& v : porTipo)
        for (Documento& d : v)
            r.Documentos.push_back(std::move(d));
    return r;
}

} // namespace Ventas_Dia
