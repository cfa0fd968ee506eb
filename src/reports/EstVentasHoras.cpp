#include "reports/EstVentasHoras.h"

#include <cmath>

#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace EstVentasHoras {

const std::array<QString, 24>& Franjas()
{
    static const std::array<QString, 24> franjas = [] {
        std::array<QString, 24> f;
        for (int h = 0; h < 24; ++h)
            f[std::size_t(h)] = QStringLiteral("%1:00-%1:59").arg(h, 2, 10, QLatin1Char('0'));
        return f;
    }();
    return franjas;
}

QStringList Carga_Vendedores(platform::Database& db)
{
    QStringList nombres;
    Informes::Lee_Filas(db, QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"), {},
                        [&nombres](const platform::Query& q) {
                            if (!q.isNull(0))
                                nombres << q.text(0);
                        });
    return nombres;
}

Resultado Calcula_Estadistica(platform::Database& db, const QString& Vendedor, const QDate& Inicio, const QDate& Fin)
{
    Resultado r;
    std::array<qint64, 24> cuentas {};
    std::array<double, 24> sumas {};
    if (Inicio.isValid() && Fin.isValid()) {
        QString condicion = QStringLiteral("Fecha >= ? AND Fecha < ?");
        QVariantList rango = Informes::Rango_Fechas(Inicio, Fin);
        if (!Vendedor.isEmpty()) {
            condicion += QStringLiteral(" AND Vendedor = ?");
            rango << Vendedor;
        }
        const QString sqlDias =
            QStringLiteral("SELECT COUNT(DISTINCT substr(Fecha, 1, 10)) FROM ano.GralTicket WHERE ") + condicion;
        const QString sqlFranja = QStringLiteral("SELECT COUNT(Numero), SUM(Importe) FROM ano.GralTicket "
                                                 "WHERE Hora >= ? AND Hora <= ? AND ")
            + condicion;
        Informes::Recorre_Anos(db, Inicio.year(), Fin.year(), [&](int) {
            qint64 dias = 0;
            std::array<qint64, 24> c {};
            std::array<double, 24> s {};
            bool ok = Informes::Lee_Filas(db, sqlDias, rango, [&dias](const platform::Query& q) { dias = q.integer(0); });
            for (std::size_t n = 0; n < 24 && ok; ++n) {
                const QString& franja = Franjas()[n];
                ok = Informes::Lee_Filas(db, sqlFranja, QVariantList {franja.left(5), franja.mid(6, 5)} + rango,
                                         [&](const platform::Query& q) {
                                             c[n] = q.integer(0);
                                             s[n] = q.number(1);
                                         });
            }
            if (!ok)
                return false;
            r.Dias += int(dias);
            for (std::size_t n = 0; n < 24; ++n) {
                cuentas[n] += c[n];
                sumas[n] += s[n];
            }
            return true;
        }, r.No_Leidos);
    }
    // The first currency's article decimals.
    const Informes::Formato_Importes estHorasFormato(QStringLiteral("1"), false);
    double totalVentas = 0, totalImportes = 0;
    for (std::size_t n = 0; n < 24 && r.Dias > 0; ++n) {
        const double ventas = std::nearbyint(double(cuentas[n]) / r.Dias);   // halves to even
        if (ventas == 0)
            continue;
        const double importe = sumas[n] / r.Dias;
        Fila f {Franjas()[n], estHorasFormato(ventas), estHorasFormato(importe)};
        totalVentas += estHorasFormato.Redondea(ventas);
        totalImportes += estHorasFormato.Redondea(importe);
        r.filas.push_back(std::move(f));
    }
    r.Total_Ventas = estHorasFormato(totalVentas);
    r.Total_Importes = estHorasFormato(totalImportes);
    return r;
}

} // namespace EstVentasHoras
