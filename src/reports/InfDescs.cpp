/*
 * Lists the documents of one type in a date range with their total before the final discount, the
 * discount and the amount to pay, and sums the three. The window's list text is turned into a type
 * code that names the table to read; each yearly file is then read into its own rows and sums,
 * which join the result only when the whole year was read.
 */
#include "reports/InfDescs.h"

#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace InfDescs {

const QStringList& Tipos_Documento()
{
    // The order is tied to the codes in Codigo_Tipo, which pairs the two lists by position; a new
    // entry must go to the same place in both.
    static const QStringList tipos {QStringLiteral("Ticket"), QStringLiteral("Factura"), QStringLiteral("Albarán"),
                                    QStringLiteral("Presupuesto")};
    return tipos;
}

QString Codigo_Tipo(const QString& Texto)
{
    static const QStringList codigos {QStringLiteral("Ticket"), QStringLiteral("Fact"), QStringLiteral("Alb"),
                                      QStringLiteral("Pres")};
    const qsizetype i = Tipos_Documento().indexOf(Texto);
    // "Albarán" is at position 2 and gives "Alb". The code must also be a known document type,
    // since it is put into a table name.
    if (i < 0 || !Esquema::Tipos_Documento().contains(codigos.at(i)))
        return QString();
    return codigos.at(i);
}

QStringList Carga_Tipos_Descuento(platform::Database& db)
{
    // The leading empty entry means no filter: Calcula_Descuentos adds its discount condition only
    // for a non-empty text.
    QStringList tipos {QString()};
    Informes::Lee_Filas(db, QStringLiteral("SELECT Nombre FROM TDescAbs ORDER BY Nombre"), {},
                        [&tipos](const platform::Query& q) {
                            if (!q.isNull(0))
                                tipos << q.text(0);
                        });
    return tipos;
}

Resultado Calcula_Descuentos(platform::Database& db, const QString& Tipo, const QString& Descuento,
                             const QDate& Inicio, const QDate& Fin)
{
    Resultado r;
    const Informes::Formato_Importes F(Basico::Moneda_Activa);
    double total = 0, descuento = 0;
    const QString codigo = Codigo_Tipo(Tipo);
    // An unknown type or an invalid date reads nothing, and the three sums show a formatted 0.
    if (!codigo.isEmpty() && Inicio.isValid() && Fin.isValid()) {
        // The stored payable of the active currency, the currency of the discount.
        QString sql = QStringLiteral("SELECT Numero, Fecha, TotalMon%1, ImpTDescAbs FROM Gral%2 "
                                     "WHERE Fecha >= ? AND Fecha < ?")
                          .arg(Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"),
                               codigo);
        // Dates first, then the discount kind, in the order of the question marks in the query.
        QVariantList valores = Informes::Rango_Fechas(Inicio, Fin);
        if (!Descuento.isEmpty()) {
            sql += QStringLiteral(" AND TDescAbs = ?");
            valores << Descuento;
        }
        sql += QStringLiteral(" ORDER BY Fecha, Numero");
        Informes::Recorre_Anos(db, Inicio.year(), Fin.year(), [&](int) {
            std::vector<Fila> filas;
            // Sums of this year only, kept apart from the report's until the read succeeds.
            double t = 0, d = 0;
            const bool ok = Informes::Lee_Filas(db, sql, valores, [&](const platform::Query& q) {
                Fila f;
                f.Numero = QString::number(q.integer(0));
                f.Fecha = Informes::Texto_Fecha(Informes::Fecha_Guardada(q.value(1)));
                const double imp = q.number(3);   // Null counts 0
                // The stored total is what remains after the discount, so adding the discount back
                // gives the total before it: 90 payable and 10 off give 100, 10 and 90.
                const double T = F.Redondea(q.number(2) + imp);
                const double D = F.Redondea(imp);
                f.Total = F(T);
                f.Descuento = F(D);
                // Subtracts the rounded numbers, so the three figures of a row agree with each
                // other; the sums below add these same rounded numbers.
                f.A_Pagar = F(T - D);
                t += T;
                d += D;
                filas.push_back(std::move(f));
            });
            // A failed year is dropped whole, with the rows already read from it.
            if (!ok)
                return false;
            r.filas.insert(r.filas.end(), filas.begin(), filas.end());
            total += t;
            descuento += d;
            return true;
        }, r.No_Leidos);
    }
    r.Total = F(total);
    r.Descuento = F(descuento);
    r.A_Pagar = F(total - descuento);
    return r;
}

} // namespace InfDescs
