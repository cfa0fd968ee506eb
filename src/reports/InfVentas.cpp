#include "reports/InfVentas.h"

#include <QVariant>
#include <cmath>
#include <map>
#include <optional>

#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace InfVentas {

namespace {

const QString kInfVentasConf = QStringLiteral("ConfInfVentas.ini");

QString infVentasClave(const QString& Envio, const QString& Serie)
{
    return Envio.toLower() + QChar(0x1f) + Serie.toLower();
}

int infVentasPosicion(const QStringList& Formas_Pago, const QString& nombre)
{
    return int(Formas_Pago.indexOf(nombre));   // exact, case-sensitive; -1 when absent
}

// The method Pago names once its leading "0" or "1" is dropped, -1 for none.
int infVentasForma(const Documento& doc, const QStringList& Formas_Pago)
{
    if (doc.Pago_Nulo)
        return -1;
    const bool marca = doc.Pago.startsWith(u'0') || doc.Pago.startsWith(u'1');
    return infVentasPosicion(Formas_Pago, marca ? doc.Pago.mid(1) : doc.Pago);
}

void infVentasAnade(Importes& i, int k, double importe)
{
    i.Total += importe;
    if (k >= 0)
        i.Por_Forma[std::size_t(k)] += importe;
}

} // namespace

QStringList Carga_Formas_Pago(platform::Database& db)
{
    QStringList formas;
    Informes::Lee_Filas(db, QStringLiteral("SELECT Nombre FROM FPago ORDER BY Nombre"), {},
                        [&formas](const platform::Query& q) {
                            if (!q.isNull(0))
                                formas << q.text(0);
                        });
    return formas;
}

bool Nombra_Forma(const Documento& doc, const QStringList& Formas_Pago)
{
    return infVentasForma(doc, Formas_Pago) >= 0;
}

void Suma_Documento(const Documento& doc, const QStringList& Formas_Pago, Importes& Dia, Importes& Rango)
{
    const int k = infVentasForma(doc, Formas_Pago);
    if (k >= 0) {
        infVentasAnade(Dia, k, doc.Total);
        infVentasAnade(Rango, k, doc.Total);
        return;
    }
    for (int j = 0; j < 3; ++j) {
        if (!(doc.IPago[j] > 0))
            continue;
        const int kj = infVentasPosicion(Formas_Pago, doc.FPago[j]);
        infVentasAnade(Dia, kj, doc.IPago[j]);
        // A part under no method is in its day's total only.
        if (kj >= 0)
            infVentasAnade(Rango, kj, doc.IPago[j]);
    }
}

bool Origenes::Lee(platform::Database& db, const QString& alias)
{
    bool ok = true;
    for (const char* tipo : {"Pres", "Alb", "Fact", "Ticket", "ACompra", "Compras", "Ped"}) {
        const QString t = QString::fromLatin1(tipo);
        ok = Informes::Lee_Filas(db,
                                 QStringLiteral("SELECT Envio, Serie, Numero FROM %1.Gral%2 "
                                                "WHERE Envio > ''")
                                     .arg(alias, t),
                                 {},
                                 [&](const platform::Query& q) {
                                     const QString clave = infVentasClave(q.text(0), q.text(1));
                                     if (!m_origenes.contains(clave))
                                         m_origenes.insert(clave, t + QString::number(q.integer(2)));
                                 })
             && ok;
    }
    return ok;
}

QString Origenes::Busca(const QString& NForm, qint64 Numero, const platform::Query& q, int columnaSerie) const
{
    return m_origenes.isEmpty() ? QString() : Busca(NForm, Numero, q.text(columnaSerie));
}

QString Origenes::Busca(const QString& NForm, qint64 Numero, const QString& Serie) const
{
    return m_origenes.value(infVentasClave(NForm + QString::number(Numero), Serie));
}

QString Devuelve_Origen(platform::Database& db, const QString& NForm, qint64 Numero, const QString& Serie, int Ano_Actual)
{
    const QString alias = QStringLiteral("origen");
    for (int ano : {Ano_Actual, Ano_Actual - 1}) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!platform::fileExists(ruta) || !db.attach(ruta, alias))
            continue;
        Origenes o;
        o.Lee(db, alias);
        db.detach(alias);
        const QString origen = o.Busca(NForm, Numero, Serie);
        if (!origen.isEmpty())
            return origen;
    }
    return QString();
}

Resultado Calcula_Informe(platform::Database& db, const QDate& Inicio, const QDate& Fin, bool Solo_Tickets,
                          const QStringList& Formas_Pago)
{
    Resultado r;
    const Informes::Formato_Importes infVentasFormato(Basico::Moneda_Activa);
    const std::size_t n = std::size_t(Formas_Pago.size());
    Importes rango;
    rango.Por_Forma.assign(n, 0);
    std::map<QDate, Importes> dias;
    const QStringList tipos = Solo_Tickets ? QStringList {QStringLiteral("Ticket")}
                                           : QStringList {QStringLiteral("Ticket"), QStringLiteral("Alb"),
                                                          QStringLiteral("Fact")};
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    if (Inicio.isValid() && Fin.isValid() && Inicio <= Fin) {
        // The year before's links, kept from the previous turn when it was read.
        std::optional<Origenes> anterior;
        int anoAnterior = 0;
        const QVariantList valores = Informes::Rango_Fechas(Inicio, Fin);
        Informes::Recorre_Anos(db, Inicio.year(), Fin.year(), [&](int ano) {
            Origenes propios;
            bool ok = propios.Lee(db, QStringLiteral("ano"));
            if (!anterior || anoAnterior != ano - 1) {
                anterior.reset();
                const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano - 1));
                if (platform::fileExists(ruta) && db.attach(ruta, QStringLiteral("anoprevio"))) {
                    anterior.emplace();
                    anterior->Lee(db, QStringLiteral("anoprevio"));
                    db.detach(QStringLiteral("anoprevio"));
                }
            }
            std::map<QDate, Importes> diasAno;
            Importes rangoAno;
            rangoAno.Por_Forma.assign(n, 0);
            for (const QString& t : tipos) {
                ok = Informes::Lee_Filas(
                         db,
                         QStringLiteral("SELECT Fecha, Numero, Serie, TotalMon%1, Pago, FPago1, IPago1, FPago2, IPago2, "
                                        "FPago3, IPago3 FROM ano.Gral%2 WHERE Fecha >= ? AND Fecha < ?")
                             .arg(moneda, t),
                         valores,
                         [&](const platform::Query& q) {
                             const QDate fecha = Informes::Fecha_Guardada(q.value(0));
                             if (!fecha.isValid())
                                 return;
                             QString origen = propios.Busca(t, q.integer(1), q, 2);
                             if (origen.isEmpty() && anterior)
                                 origen = anterior->Busca(t, q.integer(1), q, 2);
                             if (!origen.isEmpty() && !origen.startsWith(QLatin1String("Pres")))
                                 return;
                             Documento d;
                             d.Total = q.number(3);
                             d.Pago_Nulo = q.isNull(4);
                             d.Pago = q.text(4);
                             // The parts matter only when Pago names no method.
                             if (!Nombra_Forma(d, Formas_Pago))
                                 for (int j = 0; j < 3; ++j) {
                                     d.FPago[j] = q.text(5 + 2 * j);
                                     d.IPago[j] = q.number(6 + 2 * j);
                                 }
                             Importes& dia = diasAno[fecha];
                             if (dia.Por_Forma.empty())
                                 dia.Por_Forma.assign(n, 0);
                             Suma_Documento(d, Formas_Pago, dia, rangoAno);
                         })
                     && ok;
            }
            anterior = std::move(propios);
            anoAnterior = ano;
            if (!ok)
                return false;
            for (auto& [fecha, dia] : diasAno)
                dias[fecha] = std::move(dia);
            for (std::size_t k = 0; k < n; ++k)
                rango.Por_Forma[k] += rangoAno.Por_Forma[k];
            return true;
        }, r.No_Leidos);
    }
    for (const auto& [fecha, dia] : dias) {
        if (!(dia.Total > 0))
            continue;
        Fila f;
        f.Fecha = fecha;
        f.Total = infVentasFormato(dia.Total);
        for (double v : dia.Por_Forma)
            f.Importes << infVentasFormato(v);
        r.filas.push_back(std::move(f));
    }
    double general = 0;
    for (double v : rango.Por_Forma) {
        r.Totales_Forma << infVentasFormato(v);
        general += v;
    }
    r.Total_General = infVentasFormato(general);
    return r;
}

bool Lee_Solo_Tickets()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(kInfVentasConf));
    return linea && std::lround(platform::textValue(linea->trimmed())) == 1;
}

bool Graba_Solo_Tickets(bool Solo_Tickets)
{
    return platform::writeLines(Basico::Ruta_Fichero(kInfVentasConf),
                                {Solo_Tickets ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace InfVentas
