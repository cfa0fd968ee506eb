#include "reports/BenCoste.h"

#include <cmath>

#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/AsistImpu.h"
#include "sales/Documento_Enviado.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "reports/Informes.h"
#include "reports/Rentabilidad.h"

namespace BenCoste {

namespace {

const QString kFicheroFormula = QStringLiteral("frmBenCoste.ini");

// A line's cost with its tax, as a price is costed, rounded to the prices' decimals.
struct Costeo {
    const Informes::Formato_Importes& precio;
    Rentabilidad::Articulos_Leidos& arts;
    bool ConIva;
    bool Rebu;

    double Linea(const QString& codigo, double cantidad, double tasa) const
    {
        double p = codigo.isEmpty() ? 0 : precio.Redondea(arts.Precio_Compra(codigo));
        if (ConIva || (Rebu && !codigo.isEmpty() && arts.Es_REBU(codigo)))
            p = precio.Redondea(p * (1 + tasa * 0.01));
        return p * cantidad;
    }
};

std::optional<double> Coste(platform::Query& lineas, const Costeo& costeo, qint32 Numero, const QString& Serie,
                            double Iva)
{
    if (!lineas.bind({Numero, Serie}))
        return std::nullopt;
    double coste = 0;
    while (lineas.next())
        coste += costeo.Linea(lineas.text(0), Informes::Valor_Texto(lineas.text(1)),
                              lineas.isNull(2) ? Iva : lineas.number(2));
    if (!lineas.lastError().isEmpty())
        return std::nullopt;
    return coste;
}

QString Consulta_Lineas(const QString& Tipo)
{
    return QStringLiteral("SELECT CBarras, Cantidad, Tasa FROM ano.Det%1 WHERE Numero = ? AND Serie = ?").arg(Tipo);
}

} // namespace

QStringList Formulas()
{
    return {QStringLiteral("PVP Venta - PVP Compra"), QStringLiteral("Base Venta - Base Compra"),
            QStringLiteral("PVP Venta - Base Compra"), QStringLiteral("Base Venta - PVP Compra")};
}

std::optional<double> Calcula_Coste_Documento(platform::Database& db, Rentabilidad::Articulos_Leidos& arts,
                                              qint32 Numero, const QString& Tipo, const QString& Serie, bool ConIva,
                                              double Iva)
{
    auto lineas = db.prepare(Consulta_Lineas(Tipo));
    if (!lineas)
        return std::nullopt;
    const Informes::Formato_Importes precio(Basico::Moneda_Activa, false);
    return Coste(*lineas, {precio, arts, ConIva, AsistImpu::Trabaja_REBU()}, Numero, Serie, Iva);
}

Resultado Calcula_Beneficios_Coste(platform::Database& db, const Filtros& f)
{
    Resultado r;
    const Informes::Formato_Importes total(Basico::Moneda_Activa);
    const Informes::Formato_Importes precio(Basico::Moneda_Activa, false);
    Rentabilidad::Articulos_Leidos arts(db);
    const bool totales = f.Formula == 0 || f.Formula == 2;
    const Costeo costeo {precio, arts, f.Formula == 0 || f.Formula == 3, AsistImpu::Trabaja_REBU()};
    const QString venta = totales ? QStringLiteral("TotalMon") + (Basico::Moneda_Activa == QLatin1String("2")
                                                                      ? QStringLiteral("2")
                                                                      : QStringLiteral("1"))
                                  : QStringLiteral("Importe");
    const bool conTicket = Informes::Con_Ticket();
    double ventas = 0, costes = 0;
    if (f.Inicio.isValid() && f.Fin.isValid()) {
        const QVariantList rango = Informes::Rango_Fechas(f.Inicio, f.Fin);
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
            std::vector<Fila> filas;
            double v = 0, c = 0;
            int sinCoste = 0;
            for (const QString tipo : {QStringLiteral("Ticket"), QStringLiteral("Fact")}) {
                const bool esTicket = tipo == QLatin1String("Ticket");
                auto lineas = db.prepare(Consulta_Lineas(tipo));
                // A ticket passed on into an invoice counts through the invoice.
                const QString sql =
                    QStringLiteral("SELECT Numero, Serie, Fecha, Cliente, %1, Iva FROM ano.Gral%2 WHERE Fecha >= ? AND Fecha < ?%3 "
                                   "ORDER BY rowid")
                        .arg(venta, tipo,
                             esTicket ? QStringLiteral(" AND ") + Universal::Sql_No_Pasado_A(QStringLiteral("Envio"), {QStringLiteral("Fact")})
                                      : QString());
                const QString marca = conTicket ? (esTicket ? QStringLiteral("-T") : QStringLiteral("-F")) : QString();
                const bool ok = Informes::Lee_Filas(db, sql, rango, [&](const platform::Query& q) {
                    Fila x;
                    x.Numero = QString::number(q.integer(0)) + marca;
                    x.Fecha = Informes::Texto_Fecha(Informes::Fecha_Guardada(q.value(2)));
                    x.Cliente = q.text(3);
                    x.Venta = total(q.number(4));
                    const double s = Informes::Valor_Texto(x.Venta);
                    const auto coste = lineas ? Coste(*lineas, costeo, qint32(q.integer(0)), q.text(1), q.number(5))
                                              : std::nullopt;
                    if (!coste) {
                        ++sinCoste;
                        filas.push_back(std::move(x));
                        return;
                    }
                    const double k = *coste;
                    v += s;
                    c += k;
                    x.Coste = total(k);
                    x.Beneficio = total(s - k);
                    if (k != 0)
                        x.Porc = total(std::fabs(s - k) / k * 100);
                    filas.push_back(std::move(x));
                });
                if (!ok)
                    return false;
            }
            r.filas.insert(r.filas.end(), filas.begin(), filas.end());
            ventas += v;
            costes += c;
            r.Sin_Coste += sinCoste;
            return true;
        }, r.No_Leidos);
    }
    r.Base = total(total.Redondea(ventas));
    r.Coste = total(costes);
    r.Beneficio = total(ventas - costes);
    const double B = Informes::Valor_Texto(r.Base);
    const double P = Informes::Valor_Texto(r.Beneficio);
    double margen = 0;
    if (std::fabs(B) > 0.0001) {
        margen = P / B * 100;
        if (P < 0 && B < 0)
            margen = -margen;
    }
    r.Margen = total(margen);
    return r;
}

std::optional<int> Lee_Formula()
{
    const QString ruta = Basico::Ruta_Fichero(kFicheroFormula);
    if (!platform::fileExists(ruta))
        return 0;
    const auto lineas = platform::readLines(ruta);
    const double n = lineas && !lineas->isEmpty() ? platform::textValue(lineas->front().trimmed()) : 0;
    if (n < -1 || n > 3 || n != std::trunc(n))
        return std::nullopt;
    return int(n);
}

bool Graba_Formula(int Formula)
{
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(kFicheroFormula), {platform::settingsNumber(Formula)});
}

} // namespace BenCoste
