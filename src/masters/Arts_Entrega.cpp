#include "masters/Arts_Entrega.h"

#include "foundation/valores_sql.h"
#include "masters/Arts_Precios.h"

namespace Arts {

void Escribe_Linea(Linea_Documento& editor, int fila, const Articulo_Linea& articulo)
{
    editor.Pon_Celda(fila, 1, articulo.codigo);
    const QString& caja = editor.EsCompra() ? articulo.puc : editor.EsTicket() ? articulo.pvpImp : articulo.pvp;
    const float precio = float(Importe_Caja(caja));
    const float unidades = float(Importe_Caja(editor.Celda(fila, 3)));
    const float descuento = float(Importe_Caja(editor.Celda(fila, 5)));
    editor.Pon_Celda(fila, 4, Basico::Importe_SQL(precio));
    const float importe = unidades * precio * (1.0f - descuento / 100.0f);
    editor.Pon_Celda(fila, 6, Basico::Importe_SQL(importe));
    editor.Pon_Celda(fila, 8, articulo.ImpVenta);
    editor.Actualiza_Final();
}

} // namespace Arts
