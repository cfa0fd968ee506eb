#include "reports/Beneficios.h"

#include "foundation/globales.h"
#include "sales/Documento_Enviado.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace Beneficios {

Resultado Calcula_Beneficios(platform::Database& db, const Filtros& f)
{
    Resultado r;
    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    const QString importe = f.Bases ? QStringLiteral("Importe")
                                    : QStringLiteral("TotalMon") + (Basico::Moneda_Activa == QLatin1String("2")
                                                                        ? QStringLiteral("2")
                                                                        : QStringLiteral("1"));
    const bool conTicket = Informes::Con_Ticket();
    double ventas = 0, compras = 0;
    if (f.Inicio.isValid() && f.Fin.isValid()) {
        const QVariantList valores = QVariantList {f.Serie} + Informes::Rango_Fechas(f.Inicio, f.Fin);
        const auto consulta = [&importe](const QString& tabla, const QString& extra) {
            return QStringLiteral("SELECT Numero, Fecha, Cliente, %1 FROM ano.%2 WHERE Serie = ? AND Fecha >= ? AND Fecha < ?%3 "
                                  "ORDER BY rowid")
                .arg(importe, tabla, extra);
        };
        // A ticket passed on into an invoice counts through the invoice.
        const QString facturas = consulta(QStringLiteral("GralFact"), QString());
        const QString tickets = consulta(QStringLiteral("GralTicket"),
                                         QStringLiteral(" AND ") + Universal::Sql_No_Pasado_A(QStringLiteral("Envio"), {QStringLiteral("Fact")}));
        const QString gralCompras = consulta(QStringLiteral("GralCompras"), QString());
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
            std::vector<Fila> v, c;
            double sv = 0, sc = 0;
            const auto lee = [&](const QString& sql, const QString& marca, std::vector<Fila>& filas, double& suma,
                                 bool redondea) {
                return Informes::Lee_Filas(db, sql, valores, [&](const platform::Query& q) {
                    Fila x {q.isNull(0) ? QString() : QString::number(q.integer(0)) + marca,
                            Informes::Texto_Fecha(Informes::Fecha_Guardada(q.value(1))), q.text(2),
                            q.isNull(3) ? QString() : formato(q.number(3))};
                    if (!q.isNull(3))
                        suma += redondea ? formato.Redondea(q.number(3)) : q.number(3);
                    filas.push_back(std::move(x));
                });
            };
            const bool ok = lee(facturas, conTicket ? QStringLiteral("F") : QString(), v, sv, true) &&
                            (!conTicket || lee(tickets, QStringLiteral("T"), v, sv, true)) &&
                            lee(gralCompras, QString(), c, sc, false);
            if (!ok)
                return false;
            r.Ventas.insert(r.Ventas.end(), v.begin(), v.end());
            r.Compras.insert(r.Compras.end(), c.begin(), c.end());
            ventas += sv;
            compras += sc;
            return true;
        }, r.No_Leidos);
    }
    r.Total_Ventas = formato(formato.Redondea(ventas));
    r.Total_Compras = formato(compras);
    r.Beneficio = formato(Informes::Valor_Texto(r.Total_Ventas) - Informes::Valor_Texto(r.Total_Compras));
    r.Etiqueta = QStringLiteral("Beneficio(") + r.Total_Ventas + QStringLiteral(" - ") + r.Total_Compras + QStringLiteral("):");
    return r;
}

} // namespace Beneficios
