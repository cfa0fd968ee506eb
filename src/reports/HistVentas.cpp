/*
 * Traces how the amount stored for one concept changed within a document type, newest line first
 * inside each year. The helpers turn list entries and typed dates into a type code and a span of
 * years; Busca_Historial then reads each year's matching lines, walks them backwards and looks up
 * date and party only for the lines it lists.
 */
#include "reports/HistVentas.h"

#include <optional>

#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"
#include "sales/Documento_Enviado.h"

namespace HistVentas {

QString Tipo_Documento(const QString& Entrada, bool Compras)
{
    if (Entrada == QLatin1String("Ticket"))
        return Compras ? QStringLiteral("ACompra") : QStringLiteral("Ticket");
    if (Entrada == QLatin1String("Factura"))
        return Compras ? QStringLiteral("Compras") : QStringLiteral("Fact");
    // QStringLiteral rather than QLatin1String, because the accented letter takes two bytes in
    // UTF-8 source and would be read as two Latin-1 characters.
    if (Entrada == QStringLiteral("Albarán"))
        return Compras ? QStringLiteral("ACompra") : QStringLiteral("Alb");
    return QString();
}

int Ano_Inicial(const QString& Inicio)
{
    // Only the year is kept: a start of 15 June 2020 searches all of 2020.
    const QDate d = Informes::Lee_Fecha(Inicio);
    return d.isValid() ? d.year() : Basico::Primer_Ano_Bases();
}

int Ano_Final(const QString& Fin)
{
    const QDate d = Informes::Lee_Fecha(Fin);
    return d.isValid() ? d.year() : platform::Clock::today().year();
}

Resultado Busca_Historial(platform::Database& db, const QString& Concepto, const QString& Tipo, int Desde, int Hasta)
{
    Resultado r;
    // The type becomes part of a table name, which cannot be a bound value, so only a listed code
    // goes on.
    if (!Esquema::Tipos_Documento().contains(Tipo))
        return r;
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    const QString consulta =
        QStringLiteral("SELECT Numero, Serie, TotalMon%1 FROM ano.Det%2 WHERE Concepto = ? ORDER BY rowid").arg(moneda, Tipo);
    Informes::Recorre_Anos(db, Desde, Hasta, [&](int) {
        struct Linea {
            qint32 numero;
            QString serie;
            // Keeps a Null amount apart from an empty text.
            std::optional<QString> importe;
        };
        std::vector<Linea> lineas;
        const bool ok = Informes::Lee_Filas(db, consulta, {Concepto}, [&](const platform::Query& q) {
            Linea l {qint32(q.integer(0)), q.text(1), std::nullopt};
            if (!q.isNull(2))
                l.importe = q.text(2);
            lineas.push_back(std::move(l));
        });
        // Rows are listed only after the whole year was read, so a failed year leaves none.
        if (!ok)
            return false;
        // From the last line back: each listed line, then the next earlier one whose amount
        // differs from the one just listed.
        QString anterior;
        // Starts anew each year, so a year's last line is listed even when its amount equals one
        // from another year.
        bool primera = true;
        for (auto it = lineas.rbegin(); it != lineas.rend(); ++it) {
            // Amounts 10, 12, 12, Null, 15 in stored order list 15, 12 and 10, with the later of
            // the two 12s. The comparison is by text, so "12" and "12.0" count as a change.
            if (!primera && (!it->importe || *it->importe == anterior))
                continue;
            primera = false;
            anterior = it->importe.value_or(QString());
            Fila f;
            f.Numero = QString::number(it->numero);
            f.PVP = anterior;
            f.Fecha = Informes::Texto_Fecha(Universal::Devuelve_Fecha(db, Tipo, it->numero, it->serie));
            f.Cliente = Universal::Devuelve_Cliente(db, Tipo, it->numero, it->serie);
            r.filas.push_back(std::move(f));
        }
        return true;
    }, r.No_Leidos);
    return r;
}

} // namespace HistVentas
