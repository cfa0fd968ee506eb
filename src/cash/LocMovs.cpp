/*
 * Searches the cash movements of a date range across the yearly files and adds up their net total
 * in cents. One statement and one list of bound values are built from the filters, then run on
 * each year's file from the newest year back. Each file fills a list and a subtotal of its own,
 * which join the result once the file has been read to its end, so rows and total agree. A file
 * that fails goes into No_Leidos and the search goes on.
 */
#include "cash/LocMovs.h"

#include <cmath>

#include "cash/Cierre2.h"
#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "masters/LocArts.h"
#include "platform/database.h"
#include "platform/query.h"

namespace LocMovs {

Resultado Busca_Movimientos(const Filtros& f)
{
    Resultado r;
    if (!f.Desde.isValid() || !f.Hasta.isValid() || f.Hasta.year() < f.Desde.year())
        return r;
    QString sql = QStringLiteral("SELECT ID, Numero, Serie, Fecha, Banco, Concepto, Cantidad, Entrada FROM Movimientos "
                                 "WHERE Fecha >= ? AND Fecha <= ?");
    // Fecha is compared as text, and in the form yyyyMMdd the order of the texts is that of the
    // dates: 5 March 2024 is bound as 20240305.
    QVariantList valores {f.Desde.toString(QStringLiteral("yyyyMMdd")), f.Hasta.toString(QStringLiteral("yyyyMMdd"))};
    if (!f.Serie.isEmpty()) {
        sql += QStringLiteral(" AND Serie = ?");
        valores << f.Serie;
    }
    if (!f.Banco.isEmpty()) {
        sql += QStringLiteral(" AND Banco = ?");
        valores << f.Banco;
    }
    if (!f.Concepto.isEmpty()) {
        sql += QStringLiteral(" AND Concepto LIKE ? ESCAPE '\\'");
        valores << LocArts::Patron_Contiene(f.Concepto);
    }
    if (f.Tipo == 1)
        sql += QStringLiteral(" AND Entrada = 0");
    else if (f.Tipo == 2)
        sql += QStringLiteral(" AND Entrada = 1");
    sql += QStringLiteral(" ORDER BY ID DESC");
    QList<int> anos = Basico::Anos_Con_Base(f.Desde.year(), f.Hasta.year());
    std::reverse(anos.begin(), anos.end());
    for (int ano : anos) {
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)));
        std::unique_ptr<platform::Query> q = db ? db->prepare(sql) : nullptr;
        if (!q || !q->bind(valores)) {
            r.No_Leidos << ano;
            continue;
        }
        std::vector<Fila> filas;
        qint64 total = 0;
        bool fuera = false;
        while (q->next()) {
            Fila fila;
            fila.Ano = ano;
            fila.ID = qint32(q->integer(0));
            fila.Numero = QString::number(q->integer(1));
            if (!q->text(2).isEmpty())
                fila.Numero += u' ' + q->text(2);
            fila.Fecha = QDate::fromString(q->text(3), QStringLiteral("yyyyMMdd"));
            fila.Banco = q->text(4);
            fila.Concepto = q->text(5);
            // An amount outside the money range marks the file unreadable, never wraps a sum.
            const auto importe = Cierre2::Centimos_En_Rango(q->number(6));
            if (!importe) {
                fuera = true;
                break;
            }
            fila.Importe = *importe;
            // The sign comes from Entrada: 12.50 stored with Entrada 1 counts as -1250 cents.
            if (q->integer(7) != 0)
                fila.Importe = -fila.Importe;
            total += fila.Importe;
            filas.push_back(fila);
        }
        // next() ends the loop on an error as well as after the last row; the error kind tells a
        // full read from one cut short.
        if (fuera || q->lastErrorKind() != platform::DbError::None) {
            r.No_Leidos << ano;
            continue;
        }
        r.Total += total;
        r.Filas.insert(r.Filas.end(), filas.begin(), filas.end());
    }
    return r;
}

} // namespace LocMovs
