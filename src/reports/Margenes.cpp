/*
 * Works out sales, cost and margin for each line of a document, and their totals. Each line's sale
 * and cost are first brought to the same tax basis: included tax is taken out of other documents'
 * sales, while for a ticket the tax is added to the cost. The rounded results are then summed, so
 * the totals agree with the cells.
 */
#include "reports/Margenes.h"

#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"
#include "reports/Informes.h"
#include "reports/Rentabilidad.h"

namespace Margenes {

Resultado Calcula_Margenes(platform::Database& db, const std::vector<Linea>& lineas, const QString& Tipo, const Precios& p)
{
    Resultado r;
    const Informes::Formato_Importes articulo(Basico::Moneda_Activa, false);
    const Informes::Formato_Importes final_(Basico::Moneda_Activa);
    Rentabilidad::Articulos_Leidos arts(db);
    const bool ticket = Tipo == QLatin1String("Ticket");
    const bool neto = !ticket && p.Iva_Incluido;
    double ventas = 0, costes = 0;
    for (const Linea& l : lineas) {
        Fila f;
        f.Codigo = l.Codigo;
        f.Concepto = l.Concepto;
        f.Unidades = l.Unidades;
        const double unidades = Informes::Valor_Texto(l.Unidades);
        double total = Informes::Valor_Texto(l.Total);
        if (neto) {
            // The line's own rate comes first, then the article's, and 0 for a line with neither
            // rate nor code. At 21, a total of 121 becomes 100.
            const double tasa = l.Tasa.trimmed().isEmpty() ? (l.Codigo.isEmpty() ? 0 : arts.Tasa(l.Codigo)) : Informes::Valor_Texto(l.Tasa);
            total /= 1 + (tasa + (p.Recargo ? Impuestos::Devuelve_Recargo_Segun_Iva(tasa) : 0)) * 0.01;
        }
        f.Venta = Basico::Importe_SQL(total);
        // Read back from the text so that the margin and the sum use the amount as written.
        const double venta = Informes::Valor_Texto(f.Venta);
        ventas += venta;
        double coste = 0;
        if (!l.Codigo.isEmpty()) {
            // A line without a code keeps cost 0, so its whole sale is margin. Three units bought
            // at 10 cost 30, or 36.3 on a ticket at 21.
            coste = arts.Precio_Compra(l.Codigo) * unidades;
            if (ticket)
                coste *= arts.Tasa(l.Codigo) * 0.01 + 1;
        }
        coste = articulo.Redondea(coste);
        costes += coste;
        f.Coste = articulo(coste);
        f.Margen = articulo(articulo.Redondea(venta - coste));
        // Judged on the written margin, so one that rounds to zero is red as well.
        f.Rojo = Informes::Valor_Texto(f.Margen) <= 0;
        r.filas.push_back(std::move(f));
    }
    r.Total_Ventas = final_(ventas);
    r.Total_Compras = final_(costes);
    r.Total_Beneficios = final_(final_.Redondea(ventas - costes));
    r.Beneficio_Rojo = Informes::Valor_Texto(r.Total_Beneficios) <= 0;
    return r;
}

} // namespace Margenes
