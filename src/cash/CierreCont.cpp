#include "cash/CierreCont.h"

#include <QHash>
#include <functional>
#include <cmath>

#include "cash/Cierre2.h"
#include "dialogs/Monedas.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/impresion_ticket.h"
#include "foundation/valores_sql.h"
#include "masters/Contadores.h"
#include "masters/Impuestos.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Ventas_Dia.h"
#include <algorithm>

namespace CierreCont {

namespace {

const QString kContDia = QStringLiteral("yyyyMMdd");
const QString kMsgContNoCalculado = QStringLiteral("No se ha podido calcular el cierre: no se pueden leer los datos.");

// Makes the two tables of the closing numbers in the file under `alias` when missing.
bool contCreaTablas(platform::Database& db, const QString& alias)
{
    return db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.Numeros_Cierres (Fecha VARCHAR(12), FPago VARCHAR(50), "
                                     "Numero LONG)")
                          .arg(alias))
           && db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.Maximos_Cierres (FPago VARCHAR(50), Numero LONG)").arg(alias));
}

// "Ventas.mdb" with the yearly file of `ano` as `alias` (made with its tables when `crea`).
std::unique_ptr<platform::Database> contAbre(int ano, QString& alias)
{
    auto db = Basico::abreVentas();
    if (!db)
        return nullptr;
    const auto a = Cierres::Alias_Ano(*db, ano);
    if (!a || a->isEmpty())
        return nullptr;
    alias = *a;
    return db;
}

qint32 contMaximo(platform::Database& db, const QString& alias, const QString& FPago)
{
    return qint32(db.scalar(QStringLiteral("SELECT MAX(Numero) FROM %1.Numeros_Cierres WHERE FPago = ?").arg(alias), {FPago})
                      .toLongLong());
}

bool contGrabaNumero(platform::Database& db, const QString& alias, const QString& dia, const QString& FPago, qint32 Numero)
{
    if (!db.execute(QStringLiteral("UPDATE %1.Numeros_Cierres SET Numero = ? WHERE FPago = ? AND Fecha = ?").arg(alias),
                    {Numero, FPago, dia}))
        return false;
    return db.rowsAffected() > 0
           || db.execute(QStringLiteral("INSERT INTO %1.Numeros_Cierres (Numero, FPago, Fecha) VALUES (?, ?, ?)").arg(alias),
                         {Numero, FPago, dia});
}

// Runs `paso` as one unit of work on today's yearly file (its tables made when missing).
bool contEnHoy(const std::function<bool(platform::Database&, const QString&, const QString&)>& paso)
{
    const QDate hoy = platform::Clock::today();
    Basico::Crea_Base_Ano(hoy.year());
    QString alias;
    auto db = contAbre(hoy.year(), alias);
    if (!db)
        return false;
    platform::Transaction t(*db);
    return t.ok() && contCreaTablas(*db, alias) && paso(*db, alias, hoy.toString(kContDia)) && t.commit();
}

} // namespace

QString Nombre_Forma(const QString& Pago)
{
    return Ventas_Dia::Nombre_Forma(Pago);
}

qint32 Devuelve_Numero_Cierre(const QDate& Fecha)
{
    QString alias;
    auto db = contAbre(Fecha.year(), alias);
    if (db) {
        const QVariant v = db->scalar(QStringLiteral("SELECT NumCierre FROM %1.NumCierres WHERE Fecha = ? ORDER BY rowid LIMIT 1")
                                          .arg(alias),
                                      {Fecha.toString(kContDia)});
        if (v.isValid() && !v.isNull())
            return qint32(v.toLongLong());
    }
    return Fecha == platform::Clock::today() ? Contadores::Devuelve_Ultimo(QStringLiteral("CierreCont"), QString()) : 0;
}

qint32 Devuelve_Numero_Cierre_Ant(const QDate& Fecha, const QString& FPago)
{
    QString alias;
    auto db = contAbre(Fecha.year(), alias);
    if (!db || !contCreaTablas(*db, alias))
        return 0;
    const QVariant v = db->scalar(QStringLiteral("SELECT Numero FROM %1.Numeros_Cierres WHERE Fecha = ? AND FPago = ? LIMIT 1").arg(alias),
                                  {Fecha.toString(kContDia), FPago});
    if (v.isValid() && !v.isNull())
        return qint32(v.toLongLong());
    if (Fecha != platform::Clock::today())
        return 0;
    // A number the user set for the method takes effect here, at the next closing.
    const QVariant puesto = db->scalar(QStringLiteral("SELECT Numero FROM %1.Maximos_Cierres WHERE FPago = ? LIMIT 1").arg(alias),
                                       {FPago});
    if (puesto.isValid() && !puesto.isNull())
        return qint32(puesto.toLongLong()) + 1;
    return contMaximo(*db, alias, FPago) + 1;
}

bool Graba_Numero_Cierre(const QDate& Fecha, const QString& FPago, qint32 Numero)
{
    if (Fecha != platform::Clock::today())
        return true;
    return contEnHoy([&](platform::Database& db, const QString& alias, const QString& hoy) {
        return contGrabaNumero(db, alias, hoy, FPago, Numero);
    });
}

bool Graba_Maximo_Cierre(const QDate& Fecha, const QString& FPago, qint32 Numero, bool Forzar)
{
    if (Fecha != platform::Clock::today() && !Forzar)
        return true;
    return contEnHoy([&](platform::Database& db, const QString& alias, const QString&) {
        if (Numero == contMaximo(db, alias, FPago))
            return true;
        if (!db.execute(QStringLiteral("UPDATE %1.Maximos_Cierres SET Numero = ? WHERE FPago = ?").arg(alias), {Numero, FPago}))
            return false;
        return db.rowsAffected() > 0
               || db.execute(QStringLiteral("INSERT INTO %1.Maximos_Cierres (Numero, FPago) VALUES (?, ?)").arg(alias),
                             {Numero, FPago});
    });
}

Resultado Calcula_Cierre_Contable(const QDate& Fecha, const QString& FPago, const std::optional<QString>& Serie)
{
    Resultado r;
    r.Fecha = Fecha;
    r.mensaje = kMsgContNoCalculado;
    const QDate hoy = platform::Clock::today();
    if (!Fecha.isValid()) {
        r.mensaje = QStringLiteral("La fecha no es válida.");
        return r;
    }
    const qint32 numero = Devuelve_Numero_Cierre(Fecha);
    r.Numero = numero == 0 ? QStringLiteral("?") : QString::number(numero);
    auto db = Basico::abreVentas();
    if (!db)
        return r;
    std::vector<double> tasas;
    for (int i = 1, n = Impuestos::Numero_Impuestos(*db); i <= n; ++i)
        tasas.push_back(Impuestos::Devuelve_Tasa(*db, i));
    QHash<QString, Tasa> porTasa;   // by the rate's text
    const auto clave = [](double tasa) { return Basico::Numero_SQL(tasa); };
    const bool cobroTotal = ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cobro_Total));
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return r;
        // The day's documents collected with the method, each sale once; delivery notes and
        // invoices only with "Cobro total".
        Ventas_Dia::Opciones o;
        o.Albaranes = o.Facturas = cobroTotal;
        // Each sale listed as the document that holds it now (when those are listed).
        o.Titular = cobroTotal;
        // ("Pendiente" holds every delivery note left owed on its day)
        o.Albaranes_Debidos = true;
        const Ventas_Dia::Resultado dia = Ventas_Dia::Lee(*db, Fecha, Fecha.addDays(1), Serie, o);
        if (!dia.No_Leidos.isEmpty())
            return r;
        const bool pendiente = FPago.compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) == 0;
        for (const Ventas_Dia::Documento& d : dia.Documentos) {
            // What the method took of it that day ("Pendiente": what was left owed), and its rates:
            // those of the day's sale for what paid it, the stored document's for the rest.
            const auto delMetodo = [&](const Ventas_Dia::Parte& p) { return pendiente ? !p.Cobrado : p.Cobrado && p.Forma == FPago; };
            qint64 tomado = 0;
            for (const Ventas_Dia::Parte& p : d.Pagos)
                if (delMetodo(p))
                    tomado += p.Centimos;
            if (tomado == 0)
                continue;
            const std::vector<Universal::Tasa_Totales> tasas = Ventas_Dia::Tasas_Tomadas(d, delMetodo);
            // A withholding is no tax: the rates take base and taxes whole, and the share of the
            // withholding in what the method took goes on a row of its own.
            const qint64 retenido = Ventas_Dia::Retencion_Tomada(d, tomado);
            // (each rate rounded so that the document's rates add up to what the method took and
            // its withholding kept)
            std::vector<double> importes;
            const double escala = tomado != 0 ? double(tomado + retenido) / double(tomado) : 1;
            for (const Universal::Tasa_Totales& tasa : tasas)
                importes.push_back(tasa.Importe * escala);
            const std::vector<qint64> totales = Ventas_Dia::Centimos_Sumando(importes, tomado + retenido);
            r.Retencion += retenido;
            for (std::size_t i = 0; i < tasas.size(); ++i) {
                const Universal::Tasa_Totales& tasa = tasas[i];
                Tasa& f = porTasa[clave(tasa.Tasa)];
                f.Tasa = tasa.Tasa;
                // The taxes are what the part's amount leaves over its base: the two add up.
                const qint64 base = Cierre2::Centimos(tasa.Base), total = totales[i];
                f.Base += base;
                f.Impuestos += total - base;
                f.Total += total;
                f.Recargo += Cierre2::Centimos(tasa.Recargo);
                if (tasa.Tasa_Recargo != 0)
                    f.Tasa_Recargo = tasa.Tasa_Recargo;
            }
            r.Documentos.push_back({d.Tipo + u' ' + QString::number(d.Numero), tomado});
            r.Total_Lista += tomado;
        }
        if (Fecha == hoy) {
            const auto aliasHoy = Cierres::Alias_Ano(*db, hoy.year());
            if (aliasHoy && !aliasHoy->isEmpty()
                && (!contCreaTablas(*db, *aliasHoy)
                    || !contGrabaNumero(*db, *aliasHoy, hoy.toString(kContDia), FPago, numero)))
                return r;
        }
        if (!t.commit())
            return r;
    }
    // The rates of the list in its order, then any other a document carried.
    for (double tasa : tasas)
        if (!porTasa.contains(clave(tasa)))
            porTasa.insert(clave(tasa), Tasa {tasa, 0, 0, 0});
    std::vector<QString> orden;
    for (double tasa : tasas)
        orden.push_back(clave(tasa));
    for (auto it = porTasa.cbegin(); it != porTasa.cend(); ++it)
        if (std::find(orden.begin(), orden.end(), it.key()) == orden.end())
            orden.push_back(it.key());
    std::sort(orden.begin() + qsizetype(tasas.size()), orden.end(),
              [&porTasa](const QString& a, const QString& b) { return porTasa[a].Tasa < porTasa[b].Tasa; });
    for (const QString& k : orden) {
        const Tasa f = porTasa.value(k);
        r.Total += f.Total;
        r.Total_Base += f.Base;
        r.Total_Impuestos += f.Impuestos;
        r.Tasas.push_back(f);
    }
    r.Hora_Cierre = platform::Clock::now();
    r.ok = true;
    r.mensaje.clear();
    return r;
}

QString Texto_Cierre_Contable(const Resultado& r, const Cabecera_Ticket& c)
{
    const QString fin = QStringLiteral("\r\n");
    const int W = c.Caracteres;
    const auto importe = [](qint64 centimos) { return Cierre2::Texto_Importe_Articulo(centimos); };
    // Within the ticket's width: a caption too long is wrapped at blanks above its amount.
    const auto linea = [&](const QString& a, const QString& b) { return Basico::Linea_Importe_Ticket(a, b, W) + fin; };
    QString t = c.Empresa + fin + c.Datos;
    if (!c.Datos.isEmpty() && !c.Datos.endsWith(fin))
        t += fin;
    const auto ajusta = [&](const QString& texto) { return (W < 1 ? texto : Basico::Parte_En_Palabras(texto, W).join(fin)) + fin; };
    t += fin + Cierre2::Titulo_Cierre(c.Fecha, r.Fecha, r.Hora_Cierre, W) + fin + ajusta(QStringLiteral("F. de pago: ") + c.FPago) + ajusta(QStringLiteral("Número: ") + c.Numero)
         + fin + fin;
    t += ajusta(QStringLiteral("RESUMEN TICKETS DEL DIA"));
    for (const Documento& d : r.Documentos)
        t += linea(d.Concepto, importe(d.Importe));
    // What the documents collect, their withholdings taken off; then base plus taxes.
    t += fin + linea(QStringLiteral("Total menos retenciones:"), importe(r.Total_Lista)) + fin;
    t += linea(QStringLiteral("Total base+impuestos:"), importe(r.Total)) + fin;
    for (const Tasa& f : r.Tasas) {
        const QString p = Basico::Numero_SQL(f.Tasa) + u'%';
        t += linea(QStringLiteral("Base al ") + p + u':', importe(f.Base));
        // The equivalence surcharge apart from the VAT, as the VAT report shows it.
        t += linea(c.Nombre_Impuesto + QStringLiteral(" al ") + p + u':', importe(f.Impuestos - f.Recargo));
        if (f.Recargo != 0)
            t += linea(QStringLiteral("R.Eq. al ") + Basico::Numero_SQL(f.Tasa_Recargo) + QStringLiteral("%:"), importe(f.Recargo));
        t += linea(QStringLiteral("Importe al ") + p + u':', importe(f.Total)) + fin;
    }
    // What the withholdings kept: the rates' amounts less it are the list's total.
    if (r.Retencion != 0)
        t += linea(QStringLiteral("Retenciones:"), importe(-r.Retencion)) + fin;
    return t;
}

} // namespace CierreCont
