#include "reports/VolVentasClis.h"

#include <QHash>

#include "foundation/globales.h"
#include "masters/Clientes_datos.h"
#include "sales/Documento_Enviado.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace VolVentasClis {

namespace {

// The first row of each customer name (names compared as the file compares them).
const QString kVolPrimeraFila =
    QStringLiteral("c.rowid = (SELECT MIN(c2.rowid) FROM Clientes c2 WHERE c2.Nombre = c.Nombre)");

} // namespace

QStringList Rellena_Formas_Pago(platform::Database& db)
{
    QStringList formas {QString()};
    Informes::Lee_Filas(db, QStringLiteral("SELECT Nombre FROM FPago"), {}, [&formas](const platform::Query& q) {
        if (!q.isNull(0))
            formas << q.text(0);
    });
    return formas;
}

Resultado Calcula_Volumen(platform::Database& db, const Filtros& f)
{
    Resultado r;
    struct Cliente {
        qint64 fila;
        QString nombre;
    };
    std::vector<Cliente> clientes;
    Informes::Lee_Filas(db,
                        QStringLiteral("SELECT c.rowid, c.Nombre FROM Clientes c WHERE c.Nombre IS NOT NULL AND %1 "
                                       "ORDER BY c.%2")
                            .arg(kVolPrimeraFila, f.Por_Codigo ? QStringLiteral("Codigo") : QStringLiteral("Nombre")),
                        {}, [&clientes](const platform::Query& q) { clientes.push_back({q.integer(0), q.text(1)}); });

    QHash<qint64, double> sumas;
    if (f.Inicio.isValid() && f.Fin.isValid()) {
        const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
        const QString importe = f.Base ? QStringLiteral("g.Importe") : QStringLiteral("g.TotalMon") + moneda;
        QString condicion = QStringLiteral("g.Fecha >= ? AND g.Fecha < ?");
        QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
        if (!f.Forma_Pago.isEmpty()) {
            condicion += QStringLiteral(" AND (g.Pago = ? OR g.Pago = ? OR g.Pago = ?)");
            valores << f.Forma_Pago << QStringLiteral("0") + f.Forma_Pago << QStringLiteral("1") + f.Forma_Pago;
        }
        const auto consulta = [&](const QString& tabla, const QString& extra) {
            return QStringLiteral("SELECT c.rowid, SUM(%1) FROM ano.%2 g JOIN Clientes c ON g.Cliente = c.Nombre "
                                  "WHERE %3 AND %4%5 GROUP BY c.rowid")
                .arg(importe, tabla, kVolPrimeraFila, condicion, extra);
        };
        // A ticket passed on into an invoice counts through the invoice.
        const QString tickets = consulta(QStringLiteral("GralTicket"),
                                         QStringLiteral(" AND ") + Universal::Sql_No_Pasado_A(QStringLiteral("g.Envio"), {QStringLiteral("Fact")}));
        const QString facturas = consulta(QStringLiteral("GralFact"), QString());
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
            QHash<qint64, double> ano;
            const auto suma = [&ano](const platform::Query& q) {
                if (!q.isNull(1))
                    ano[q.integer(0)] += q.number(1);
            };
            if (!Informes::Lee_Filas(db, tickets, valores, suma) || !Informes::Lee_Filas(db, facturas, valores, suma))
                return false;
            for (auto it = ano.cbegin(); it != ano.cend(); ++it)
                sumas[it.key()] += it.value();
            return true;
        }, r.No_Leidos);
    }

    const Informes::Formato_Importes volFormato(Basico::Moneda_Activa);
    double total = 0;
    for (const Cliente& c : clientes) {
        const double suma = sumas.value(c.fila);
        if (suma == 0)
            continue;
        Fila fila {Clientes::Devuelve_Codigo_Cliente(db, c.nombre), c.nombre, volFormato(suma)};
        total += volFormato.Redondea(suma);
        r.filas.push_back(std::move(fila));
    }
    r.Total = volFormato(total);
    return r;
}

} // namespace VolVentasClis
