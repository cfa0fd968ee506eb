#include "cash/Cierre2.h"

#include <QHash>
#include <QMap>
#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/impresion_ticket.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "masters/Contadores.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Cobros_Registro.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Ventas_Dia.h"

namespace Cierre2 {

namespace {

const QString kCierreDia = QStringLiteral("yyyyMMdd");
const QString kCierreDiaDoc = QStringLiteral("yyyy-MM-dd");
const QString kMsgCierreNoCalculado = QStringLiteral("No se ha podido calcular el cierre: no se pueden leer los datos.");
const QStringList kCierreTiposVenta {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")};

double cierreEuros(qint64 centimos)
{
    return double(centimos) / 100.0;
}

bool cierreHayTabla(platform::Database& db, const QString& alias, const QString& tabla)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ? "
                                                "COLLATE NOCASE"),
                                 {alias, tabla});
    return v.isValid() && v.toLongLong() > 0;
}

void cierreNoLeido(QList<int>* No_Leidos, int ano)
{
    if (No_Leidos && !No_Leidos->contains(ano))
        No_Leidos->append(ano);
}

// Cents per bank.
using Sumas = QHash<QString, qint64>;

// What the closing counts of the documents of a day: tickets, invoices and delivery notes, those
// not collected left out with "Cierre albaranes" (the invoice they go into counts them); each
// sale once (Ventas_Dia).
Ventas_Dia::Opciones cierreOpciones()
{
    Ventas_Dia::Opciones o;
    o.Albaranes_Cobrados = ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cierre_Albaranes));
    return o;
}

// The payments of the sale documents of [desde, hasta) by the closing's line, as the closing
// counts them (Cierres::Suma_Cuentas_Ventas). `noEfectivoCaja` gets what methods that are not
// cash took while booked to the cash box.
void cierreDocumentos(platform::Database& db, const QDate& desde, const QDate& hasta, const std::optional<QString>& serie,
                      Sumas& sumas, QList<int>* No_Leidos, qint64* noEfectivoCaja = nullptr)
{
    const Cierres::Cuentas_Ventas dia = Cierres::Suma_Cuentas_Ventas(db, desde, hasta, serie);
    for (auto it = dia.Sumas.cbegin(); it != dia.Sumas.cend(); ++it)
        sumas[it.key()] += it.value();
    if (noEfectivoCaja)
        *noEfectivoCaja += dia.No_Efectivo_Caja;
    for (int ano : dia.No_Leidos)
        cierreNoLeido(No_Leidos, ano);
}

const QString kCierreManoObra = QStringLiteral("Mano de obra");

// What labour sold of a document's day, which no line holds; `importes` (its lines' amounts of the
// day) are left with the rest. Labour comes first: the day's lines hold what the day took beyond
// it (lines a source already sold sell nothing again).
qint64 cierreObra(const Ventas_Dia::Documento& d, std::vector<qint64>& importes)
{
    qint64 lineas = 0;
    for (const qint64 c : importes)
        lineas += c;
    // The stored document's labour: its payable before its withholding beyond what its lines
    // hold; the withholding comes off labour and lines in proportion.
    const double bruto = d.Totales.A_Pagar + d.Totales.Retencion;
    qint64 obra = Cierre2::Centimos(bruto) - lineas;
    if (d.Totales.Retencion != 0 && std::abs(bruto) >= 0.005)
        obra = std::llround(double(obra) * d.Totales.A_Pagar / bruto);
    if (obra == 0 || (obra > 0) != (d.A_Pagar > 0))
        return d.A_Pagar - lineas;
    if (std::llabs(obra) > std::llabs(d.A_Pagar) || lineas == 0)
        obra = d.A_Pagar;
    const qint64 resto = d.A_Pagar - obra;
    if (resto != lineas) {
        std::vector<double> escalados;
        for (const qint64 c : importes)
            escalados.push_back(double(c) / 100 * double(resto) / double(lineas));
        importes = Ventas_Dia::Centimos_Sumando(escalados, resto);
    }
    return obra;
}

// The articles of exactly the documents "Total ventas" adds up, and that total.
void cierreArticulos(platform::Database& db, const QDate& fecha, const std::optional<QString>& serie, Resultado& r)
{
    Ventas_Dia::Opciones o = cierreOpciones();
    o.Lineas = true;
    o.Hora = o.Cliente = o.Vendedor = false;
    const Ventas_Dia::Resultado dia = Ventas_Dia::Lee(db, fecha, fecha.addDays(1), serie, o);
    for (int ano : dia.No_Leidos)
        cierreNoLeido(&r.No_Leidos, ano);
    r.Total_Ventas = dia.Total();
    QHash<QString, int> posicion;   // upper-cased code to its place in the sums
    std::vector<Articulo> sumas;
    // Where each article was first met in the list's order: type, series.
    std::vector<std::pair<int, QString>> lugar;
    qint64 obra = 0;   // what labour sold, which no line holds
    double horas = 0;  // and its hours: the stored labour's, of the sign of what it sold
    for (const Ventas_Dia::Documento& d : dia.Documentos) {
        const int t = int(kCierreTiposVenta.indexOf(d.Tipo));
        // (what each line sold of the day, its header's discount and surcharge included)
        std::vector<qint64> importes = Ventas_Dia::Importes_Lineas(d);
        if (d.Con_Obra) {
            const qint64 suya = cierreObra(d, importes);
            obra += suya;
            if (suya != 0)
                horas += suya > 0 ? std::abs(d.Horas_Obra) : -std::abs(d.Horas_Obra);
        }
        for (std::size_t k = 0; k < d.Lineas.size(); ++k) {
            const Ventas_Dia::Linea& l = d.Lineas[k];
            if (l.Codigo.isEmpty())
                continue;
            const QString clave = l.Codigo.toUpper();
            int i = posicion.value(clave, -1);
            if (i < 0) {
                i = int(sumas.size());
                posicion.insert(clave, i);
                sumas.push_back({l.Codigo, QString(), 0, 0});
                lugar.emplace_back(t, d.Serie);
            } else if (t < lugar[i].first
                       || (t == lugar[i].first && d.Serie.compare(lugar[i].second, Qt::CaseInsensitive) < 0)) {
                lugar[i] = {t, d.Serie};
            }
            sumas[i].Cantidad += platform::textValue(l.Cantidad);
            sumas[i].Centimos += importes[k];
        }
    }
    std::vector<int> listados(sumas.size());
    for (size_t j = 0; j < listados.size(); ++j)
        listados[j] = int(j);
    std::stable_sort(listados.begin(), listados.end(), [&](int a, int b) {
        if (lugar[a].first != lugar[b].first)
            return lugar[a].first < lugar[b].first;
        if (const int c = lugar[a].second.compare(lugar[b].second, Qt::CaseInsensitive))
            return c < 0;
        return sumas[a].Codigo.compare(sumas[b].Codigo, Qt::CaseInsensitive) < 0;
    });
    auto concepto = db.prepare(QStringLiteral("SELECT Concepto FROM Arts WHERE CBarras = ? LIMIT 1"));
    for (int i : listados) {
        Articulo a = sumas[i];
        if (a.Centimos == 0)
            continue;
        if (concepto && concepto->bind({a.Codigo}) && concepto->next())
            a.Concepto = concepto->text(0);
        r.Articulos.push_back(a);
    }
    // Labour on a row of its own, after the articles.
    if (obra != 0)
        r.Articulos.push_back({QString(), kCierreManoObra, horas, obra});
}

void cierreMovimientos(platform::Database& db, const QDate& fecha, const std::optional<QString>& serie, Resultado& r)
{
    const auto alias = Cierres::Alias_Ano(db, fecha.year());
    if (!alias || alias->isEmpty() || !cierreHayTabla(db, *alias, QStringLiteral("Movimientos")))
        return;
    QString sql = QStringLiteral("SELECT Numero, Serie, Concepto, Banco, Cantidad, Entrada FROM %1.Movimientos WHERE Fecha = ?")
                      .arg(*alias);
    QVariantList valores {fecha.toString(kCierreDia)};
    if (serie) {
        sql += QStringLiteral(" AND Serie = ?");
        valores << *serie;
    }
    auto q = db.prepare(sql + QStringLiteral(" ORDER BY rowid"));
    if (!q || !q->bind(valores)) {
        cierreNoLeido(&r.No_Leidos, fecha.year());
        return;
    }
    while (q->next()) {
        Movimiento_Dia m;
        m.Numero = q->isNull(0) ? QString() : QString::number(q->integer(0));
        if (!q->text(1).isEmpty())
            m.Numero += u' ' + q->text(1);
        m.Concepto = q->text(2);
        m.Banco = q->text(3);
        const auto centimos = Centimos_En_Rango(q->number(4));
        if (!centimos) {
            cierreNoLeido(&r.No_Leidos, fecha.year());
            continue;
        }
        m.Centimos = *centimos;
        if (q->integer(5) == 1)
            m.Centimos = -m.Centimos;
        r.Total_Movimientos += m.Centimos;
        r.Movimientos.push_back(m);
    }
}

// The closing number of `fecha` in the current year's file (under `alias`); `toma` takes one
// for today when it has none.
std::optional<QString> cierreNumero(platform::Database& db, const QString& alias, const QDate& fecha, bool toma)
{
    const QDate hoy = platform::Clock::today();
    const QString dia = fecha.toString(kCierreDia);
    const QString lee = QStringLiteral("SELECT NumCierre FROM %1.NumCierres WHERE Fecha = ? ORDER BY rowid LIMIT 1").arg(alias);
    QVariant v = db.scalar(lee, {dia});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    if (!v.isValid() && toma && fecha == hoy) {
        const auto n = Contadores::Toma_Siguiente(db, QStringLiteral("CierreCont"), QString());
        if (!n || !db.execute(QStringLiteral("INSERT INTO %1.NumCierres (Fecha, NumCierre) VALUES (?, ?)").arg(alias), {dia, *n}))
            return std::nullopt;
        v = *n;
    }
    if (v.isValid())
        return QString::number(v.toLongLong());
    return fecha <= hoy ? QStringLiteral("?") : QString();
}

} // namespace

QStringList Llena_Series()
{
    QStringList series {QStringLiteral("Todas")};
    if (auto db = Basico::abreVentas())
        if (const auto lista = db->texts(QStringLiteral("SELECT Serie FROM Series WHERE Serie IS NOT NULL ORDER BY Serie")))
            series += *lista;
    return series;
}

bool Sin_Envio(const QString& NForm, const QString& Envio)
{
    if (!kCierreTiposVenta.contains(NForm))
        return false;
    return !Ventas_Dia::Llevado(NForm, Envio);
}

QString Estira_Segunda_Cadena(const QString& Cadena1, const QString& Cadena2, int Longitud)
{
    const qsizetype faltan = Longitud - Cadena1.size() - Cadena2.size();
    return Cadena1 + QString(std::max<qsizetype>(faltan, 0), u' ') + Cadena2;
}

qint64 Centimos(double Importe)
{
    // Beyond what whole cents hold (a damaged file's 1e308) it is 0, never undefined.
    const double centimos = Monedas::Redondea_Decimales(Importe, 2) * 100;
    return std::fabs(centimos) < 9e18 ? std::llround(centimos) : 0;
}

std::optional<qint64> Centimos_En_Rango(double Importe)
{
    return Ventas_Dia::Centimos(Importe);
}

QString Texto_Importe_Articulo(qint64 Importe)
{
    return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, cierreEuros(Importe));
}

QString Texto_Importe(qint64 Importe)
{
    return Basico::Importe_SQL(cierreEuros(Importe));
}

namespace {

// The net money of each of `Bancos` in [desde, hasta): the documents read once for all of them.
// `Documentos`, when given, gets the documents' sums of every line (a bank, "Pendiente", "Vales")
// and `noEfectivoCaja` what cards and the like took while booked to the cash box.
Sumas cierreSumas(platform::Database& db, const QDate& Desde, const QDate& Hasta, QStringList Bancos,
                  const std::optional<QString>& Serie, QList<int>* No_Leidos, Sumas* Documentos = nullptr,
                  qint64* noEfectivoCaja = nullptr)
{
    Bancos.removeDuplicates();
    Sumas sumas;
    if (!Desde.isValid() || !Hasta.isValid() || Desde >= Hasta)
        return sumas;
    Sumas documentos;
    cierreDocumentos(db, Desde, Hasta, Serie, documentos, No_Leidos, noEfectivoCaja);
    if (Documentos)
        *Documentos = documentos;
    for (int ano = Desde.year(); ano <= Hasta.addDays(-1).year(); ++ano) {
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!alias) {
            cierreNoLeido(No_Leidos, ano);
            continue;
        }
        if (alias->isEmpty())
            continue;
        bool leido = true;
        if (cierreHayTabla(db, *alias, QStringLiteral("Movimientos"))) {
            QString sql = QStringLiteral("SELECT SUM(CASE Entrada WHEN 0 THEN 1 WHEN 1 THEN -1 ELSE 0 END "
                                         "* CAST(round(Cantidad * 100) AS INTEGER)) FROM %1.Movimientos "
                                         "WHERE Banco = ? AND Fecha >= ? AND Fecha < ?")
                              .arg(*alias);
            if (Serie)
                sql += QStringLiteral(" AND Serie = ?");
            for (const QString& b : Bancos) {
                QVariantList valores {b, Desde.toString(kCierreDia), Hasta.toString(kCierreDia)};
                if (Serie)
                    valores << *Serie;
                const QVariant v = db.scalar(sql, valores);
                if (db.lastErrorKind() != platform::DbError::None)
                    leido = false;
                sumas[b] += v.toLongLong();
            }
        }
        if (!leido)
            cierreNoLeido(No_Leidos, ano);
    }
    for (const QString& b : Bancos)
        sumas[b] += documentos.value(b);
    return sumas;
}

// The opening balance of each of `Bancos` on `Fecha`: each rolled from its latest stored one,
// banks stored on the same day rolled together, and stored for that day when it was not.
Sumas cierreSaldosIniciales(platform::Database& db, const QDate& Fecha, QStringList Bancos, QList<int>* No_Leidos)
{
    Bancos.removeDuplicates();
    Sumas saldos;
    if (!Fecha.isValid())
        return saldos;
    QMap<QDate, QStringList> porInicio;
    for (const QString& banco : Bancos) {
        QDate inicio;
        qint64 base = 0;
        for (int ano = Fecha.year(); !inicio.isValid(); --ano) {
            const auto alias = Cierres::Alias_Ano(db, ano);
            if (!alias)
                cierreNoLeido(No_Leidos, ano);
            if (!alias || alias->isEmpty() || ano < Fecha.year() - 500) {
                inicio = QDate(ano + 1, 1, 1);
                break;
            }
            if (!cierreHayTabla(db, *alias, QStringLiteral("Saldo")))
                continue;
            auto rs = db.openRecordset(QStringLiteral("SELECT Fecha, Saldo FROM %1.Saldo WHERE Banco = ? AND Fecha <= ? "
                                                      "AND Saldo IS NOT NULL ORDER BY Fecha DESC LIMIT 1")
                                           .arg(*alias),
                                       {banco, Fecha.toString(kCierreDia)});
            if (!rs) {
                cierreNoLeido(No_Leidos, ano);
                continue;
            }
            if (!rs->eof()) {
                const QDate guardada = QDate::fromString(rs->text(QStringLiteral("Fecha")), kCierreDia);
                if (guardada.isValid()) {
                    inicio = guardada;
                    base = Centimos(rs->number(QStringLiteral("Saldo")));
                }
            }
        }
        saldos[banco] = base;
        if (inicio < Fecha)
            porInicio[inicio] << banco;
    }
    const auto alias = Cierres::Alias_Ano(db, Fecha.year());
    const bool guarda = alias && !alias->isEmpty() && cierreHayTabla(db, *alias, QStringLiteral("Saldo"));
    for (auto it = porInicio.cbegin(); it != porInicio.cend(); ++it) {
        const Sumas rodado = cierreSumas(db, it.key(), Fecha, it.value(), std::nullopt, No_Leidos);
        for (const QString& banco : it.value()) {
            const qint64 saldo = saldos[banco] + rodado.value(banco);
            saldos[banco] = saldo;
            if (!guarda)
                continue;
            // Stored for that day, once: looked for again inside the caller's unit of work.
            const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM %1.Saldo WHERE Banco = ? AND Fecha = ? LIMIT 1").arg(*alias),
                                           {banco, Fecha.toString(kCierreDia)});
            if (!hay.isValid() && db.lastErrorKind() == platform::DbError::None)
                db.execute(QStringLiteral("INSERT INTO %1.Saldo (Fecha, Banco, Saldo) VALUES (?, ?, ?)").arg(*alias),
                           {Fecha.toString(kCierreDia), banco, cierreEuros(saldo)});
        }
    }
    return saldos;
}

} // namespace

qint64 Suma_Movimientos(platform::Database& db, const QDate& Desde, const QDate& Hasta, const QString& Banco,
                        const std::optional<QString>& Serie, QList<int>* No_Leidos)
{
    return cierreSumas(db, Desde, Hasta, {Banco}, Serie, No_Leidos).value(Banco);
}

qint64 Saldo_Inicial(platform::Database& db, const QDate& Fecha, const QString& Banco, QList<int>* No_Leidos)
{
    return cierreSaldosIniciales(db, Fecha, {Banco}, No_Leidos).value(Banco);
}

qint64 Devuelve_Comision(platform::Database& db, qint64 Importe, const QString& Banco)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Nombre, Comision FROM FPago WHERE Banco = ? ORDER BY rowid"), {Banco});
    double comision = 0;
    for (; rs && !rs->eof(); rs->moveNext())
        if (!rs->isNull(QStringLiteral("Nombre")) && !rs->isNull(QStringLiteral("Comision"))
            && rs->number(QStringLiteral("Comision")) != 0)
            comision = rs->number(QStringLiteral("Comision"));
    return Centimos(cierreEuros(Importe) * comision * 0.01);
}

QString Numero_Cierre(const QDate& Fecha)
{
    auto db = Basico::abreVentas();
    if (!db)
        return QString();
    const auto alias = Cierres::Alias_Ano(*db, platform::Clock::today().year());
    if (!alias || alias->isEmpty())
        return Fecha <= platform::Clock::today() ? QStringLiteral("?") : QString();
    return cierreNumero(*db, *alias, Fecha, false).value_or(QString());
}

Resultado Cierre(const QDate& Fecha, const std::optional<QString>& Serie)
{
    Resultado r;
    r.Fecha = Fecha;
    r.mensaje = kMsgCierreNoCalculado;
    if (!Fecha.isValid()) {
        r.mensaje = QStringLiteral("La fecha no es válida.");
        return r;
    }
    const QDate hoy = platform::Clock::today();
    if (Fecha == hoy)
        Basico::Crea_Base_Ano(hoy.year());
    auto db = Basico::abreVentas();
    if (!db)
        return r;
    const auto bancos = db->texts(QStringLiteral("SELECT Nombre FROM Bancos WHERE Nombre IS NOT NULL ORDER BY rowid"));
    if (!bancos)
        return r;
    const auto marcas = ConfGral::Lee_Cierres();
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return r;
        cierreArticulos(*db, Fecha, Serie, r);
        cierreMovimientos(*db, Fecha, Serie, r);
        QStringList rodados;
        if (!Serie)
            for (const QString& b : *bancos)
                if (!ConfGral::Inicializa_Cierre(marcas, b))
                    rodados << b;
        const Sumas inicios = cierreSaldosIniciales(*db, Fecha, rodados, &r.No_Leidos);
        Sumas documentos;
        qint64 noEfectivoCaja = 0;
        const Sumas dia = cierreSumas(*db, Fecha, Fecha.addDays(1), *bancos, Serie, &r.No_Leidos, &documentos, &noEfectivoCaja);
        // Payments on account by card booked to the cash box are not in the drawer either.
        if (const auto entregas = Cobros_Registro::Entregas_No_Efectivo_En_Caja(*db, Fecha, Fecha.addDays(1)))
            noEfectivoCaja += *entregas;
        else
            return r;
        for (const QString& b : *bancos) {
            Saldo_Banco s;
            s.Banco = b;
            s.Inicio = inicios.value(b);
            s.Dia = dia.value(b);
            // The drawer holds the cash: not what a card booked to the cash box took.
            if (b.trimmed().toUpper() == QLatin1String("CAJA"))
                r.Total_Caja = s.Inicio + s.Dia - noEfectivoCaja;
            s.Comision = Devuelve_Comision(*db, s.Dia, b);
            s.Cierre = s.Inicio + s.Dia - s.Comision;
            r.Total_Saldos += s.Cierre;
            r.Bancos.push_back(s);
        }
        // What was not collected and what vouchers paid, on lines of their own when no bank
        // holds them, so that the day's lines add up to its sales.
        for (const QString& cuenta : {Ventas_Dia::kCuentaPendiente, QStringLiteral("Vales")}) {
            const qint64 importe = documentos.value(cuenta);
            const bool esBanco = std::any_of(bancos->cbegin(), bancos->cend(),
                                             [&cuenta](const QString& b) { return b.compare(cuenta, Qt::CaseInsensitive) == 0; });
            if (importe == 0 || esBanco)
                continue;
            Saldo_Banco s;
            s.Banco = cuenta;
            s.Dia = s.Cierre = importe;
            r.Total_Saldos += s.Cierre;
            r.Bancos.push_back(s);
        }
        const auto alias = Cierres::Alias_Ano(*db, hoy.year());
        if (alias && !alias->isEmpty()) {
            const auto numero = cierreNumero(*db, *alias, Fecha, true);
            if (!numero)
                return r;
            r.Numero_Cierre = *numero;
        } else {
            r.Numero_Cierre = Fecha <= hoy ? QStringLiteral("?") : QString();
        }
        if (!t.commit())
            return r;
    }
    r.Hora_Cierre = platform::Clock::now();
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? Basico::Nombre_Moneda2 : Basico::Nombre_Moneda1;
    r.Euro = moneda.toUpper().contains(QLatin1String("EUR"));
    r.ok = true;
    r.mensaje.clear();
    return r;
}

namespace {

// A text broken at blanks into lines of the ticket's width.
QString cierre2Parte(const QString& texto, int W)
{
    return texto.size() <= W ? texto : Basico::Parte_En_Palabras(texto, std::max(1, W)).join(QStringLiteral("\r\n"));
}

// A caption and its amount at the end of a line of `W` characters, a blank at least between
// them; a caption too long for that takes its own lines and the amount goes on the next one.
QString cierre2Linea(const QString& resena, const QString& importe, int W)
{
    if (resena.size() + 1 + importe.size() <= W || resena.isEmpty())
        return Estira_Segunda_Cadena(resena, importe, W);
    return cierre2Parte(resena, W) + QStringLiteral("\r\n") + Estira_Segunda_Cadena(QString(), importe, W);
}

} // namespace

QString Titulo_Cierre(const QString& Fecha, const QDate& Dia, const QDateTime& Hora_Cierre, int W)
{
    const QString cabeza = QStringLiteral("CIERRE DEL DIA");
    QString momento = Fecha;
    if (Hora_Cierre.date() == Dia)
        momento += QStringLiteral("; ") + Hora_Cierre.toString(QStringLiteral("hh:mm"));
    const QString entero = cabeza + u' ' + momento;
    if (W < 1 || entero.size() <= W)
        return entero;
    return cierre2Parte(cabeza, W) + QStringLiteral("\r\n") + cierre2Parte(momento, W);
}

QString Texto_Cierre_Ticket(const Resultado& r, const Cabecera_Ticket& c)
{
    const QString fin = QStringLiteral("\r\n");
    const int W = c.Caracteres;
    QString t = c.Empresa + fin + c.Datos;
    if (!c.Datos.isEmpty() && !c.Datos.endsWith(fin))
        t += fin;
    t += fin + fin;
    t += Titulo_Cierre(c.Fecha, r.Fecha, r.Hora_Cierre, W);
    t += fin + fin + QStringLiteral("Código-Concepto |") + fin + QStringLiteral("Cantidad-Total") + fin + fin;
    for (const Articulo& a : r.Articulos) {
        t += cierre2Parte(a.Codigo + u' ' + a.Concepto, W) + fin;
        t += cierre2Linea(Basico::Numero_SQL(a.Cantidad), Texto_Importe_Articulo(a.Centimos), W) + fin;
    }
    t += fin + cierre2Linea(QStringLiteral("Total ventas:"), Texto_Importe_Articulo(r.Total_Ventas), W) + fin;
    t += fin + cierre2Parte(QStringLiteral("MOVIMIENTOS CAJA Y BANCOS:"), W) + fin + fin;
    t += QStringLiteral("Número-Concepto |") + fin + QStringLiteral("Banco-Importe") + fin + fin;
    for (const Movimiento_Dia& m : r.Movimientos) {
        t += cierre2Parte(m.Numero + u' ' + m.Concepto, W) + fin;
        t += cierre2Linea(m.Banco, Texto_Importe(m.Centimos), W) + fin;
    }
    t += cierre2Linea(QStringLiteral("Total movimientos:"), Texto_Importe(r.Total_Movimientos), W) + fin;
    t += fin + QStringLiteral("SALDOS AL CIERRE:") + fin + fin;
    t += QStringLiteral("Banco-Saldo inicial |") + fin + QStringLiteral("Tot.día-Com.-Saldo cierre") + fin;
    // The day, the commission and the closing balance in three columns of ten characters (a
    // third of a narrower ticket); when an amount does not fit its column, each on its own line.
    const int columna = std::min(10, std::max(1, W / 3));
    for (const Saldo_Banco& s : r.Bancos) {
        t += cierre2Linea(s.Banco, Texto_Importe(s.Inicio), W) + fin;
        const QString dia = Texto_Importe(s.Dia);
        const QString comision = s.Comision == 0 ? QString() : Texto_Importe(s.Comision);
        const QString cierre = Texto_Importe(s.Cierre);
        const int ultima = columna;
        if (dia.size() < columna && comision.size() < columna && cierre.size() < ultima) {
            t += Estira_Segunda_Cadena(QString(), dia, columna) + Estira_Segunda_Cadena(QString(), comision, columna)
                 + Estira_Segunda_Cadena(QString(), cierre, ultima) + fin;
        } else {
            t += cierre2Linea(QStringLiteral("Tot.día:"), dia, W) + fin;
            if (!comision.isEmpty())
                t += cierre2Linea(QStringLiteral("Com.:"), comision, W) + fin;
            t += cierre2Linea(QStringLiteral("Saldo cierre:"), cierre, W) + fin;
        }
    }
    t += fin + cierre2Linea(QStringLiteral("Total saldos:"), Texto_Importe(r.Total_Saldos), W);
    return t;
}

QString Aviso_No_Leidos(const QList<int>& anos)
{
    if (anos.isEmpty())
        return QString();
    QStringList nombres;
    for (int a : anos)
        nombres << Basico::Nombre_Base_Ano(a);
    return QStringLiteral("No se han podido leer los datos de %1: sus importes no están en el cierre.")
        .arg(nombres.join(QStringLiteral(", ")));
}

} // namespace Cierre2
