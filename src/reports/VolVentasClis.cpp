#include "reports/VolVentasClis.h"

#include <QHash>
#include <algorithm>

#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/query.h"
#include "platform/sql_functions.h"
#include "reports/Informes.h"
#include "sales/Ventas_Dia.h"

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
        QString codigo;
    };
    std::vector<Cliente> clientes;
    Informes::Lee_Filas(db,
                        QStringLiteral("SELECT c.rowid, c.Nombre, c.Codigo FROM Clientes c WHERE c.Nombre IS NOT NULL AND %1 "
                                       "ORDER BY c.%2")
                            .arg(kVolPrimeraFila, f.Por_Codigo ? QStringLiteral("Codigo") : QStringLiteral("Nombre")),
                        {}, [&clientes](const platform::Query& q) {
                            // (the code of the first row of its name: the one a name finds)
                            const QVariant codigo = q.value(2);
                            clientes.push_back({q.integer(0), q.text(1), codigo.isValid() ? codigo.toString() : QString()});
                        });

    QHash<qint64, qint64> sumas;   // cents, by the customer's row
    if (f.Inicio.isValid() && f.Fin.isValid()) {
        // Tickets and invoices, each sale once (a ticket passed on into an invoice through the
        // invoice).
        Ventas_Dia::Opciones o;
        o.Totales = false;
        // Delivery notes too: a sale counts on the day it was made, under the document that holds
        // it now.
        o.Albaranes = true;
        o.Titular = true;
        o.Pagos = o.Hora = o.Vendedor = false;
        const Ventas_Dia::Resultado leidos = Ventas_Dia::Lee(db, f.Inicio, f.Fin.addDays(1), std::nullopt, o);
        r.No_Leidos = leidos.No_Leidos;
        // A document's customer is the first row of its name, names compared as the file
        // compares them.
        std::vector<std::pair<QByteArray, qint64>> nombres;
        for (const Cliente& c : clientes)
            nombres.emplace_back(c.nombre.toUtf8(), c.fila);
        const auto menor = [](const auto& a, const QByteArray& b) { return platform::sqlfunctions::compareTexts(a.first, b) < 0; };
        std::sort(nombres.begin(), nombres.end(), [](const auto& a, const auto& b) {
            return platform::sqlfunctions::compareTexts(a.first, b.first) < 0;
        });
        QHash<QString, qint64> filas;   // each name met: its customer's row, -1 for none
        QList<QByteArray> formas;
        if (!f.Forma_Pago.isEmpty())
            formas << f.Forma_Pago.toUtf8() << (QStringLiteral("0") + f.Forma_Pago).toUtf8()
                   << (QStringLiteral("1") + f.Forma_Pago).toUtf8();
        for (const Ventas_Dia::Documento& d : leidos.Documentos) {
            if (!formas.isEmpty()) {
                const QByteArray pago = d.Pago.toUtf8();
                if (std::none_of(formas.cbegin(), formas.cend(), [&pago](const QByteArray& forma) {
                        return platform::sqlfunctions::compareTexts(pago, forma) == 0;
                    }))
                    continue;
            }
            auto visto = filas.constFind(d.Cliente);
            if (visto == filas.cend()) {
                const QByteArray nombre = d.Cliente.toUtf8();
                const auto it = std::lower_bound(nombres.cbegin(), nombres.cend(), nombre, menor);
                const bool hay = it != nombres.cend() && platform::sqlfunctions::compareTexts(it->first, nombre) == 0;
                visto = filas.insert(d.Cliente, hay ? it->second : -1);
            }
            if (*visto >= 0)
                sumas[*visto] += f.Base ? d.Base : d.A_Pagar;
        }
    }

    const Informes::Formato_Importes volFormato(Basico::Moneda_Activa);
    double total = 0;
    for (const Cliente& c : clientes) {
        const double suma = double(sumas.value(c.fila)) / 100;
        if (suma == 0)
            continue;
        Fila fila {c.codigo, c.nombre, volFormato(suma)};
        total += volFormato.Redondea(suma);
        r.filas.push_back(std::move(fila));
    }
    r.Total = volFormato(total);
    return r;
}

} // namespace VolVentasClis
