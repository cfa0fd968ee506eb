/*
 * Puts an article handed over by another window into a document line, and turns a choice made in
 * the search into the article's own code. Escribe_Linea reads and writes the line only through the
 * Linea_Documento interface, so any editor that implements it can be served.
 */
#include "masters/Arts_Entrega.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Precios.h"

namespace Arts {

void Escribe_Linea(Linea_Documento& editor, int fila, const Articulo_Linea& articulo)
{
    editor.Pon_Celda(fila, 1, articulo.codigo);
    const QString& caja = editor.EsCompra() ? articulo.puc : editor.EsTicket() ? articulo.pvpImp : articulo.pvp;
    const double precio = Importe_Caja(caja);
    const double unidades = Importe_Caja(editor.Celda(fila, 3));
    const double descuento = Importe_Caja(editor.Celda(fila, 5));
    // As the editor writes a line: the article decimals of the active currency (2 without the
    // currency file).
    const double decimales = Monedas::Decimales_Articulo(Basico::Moneda_Activa).value_or(2);
    editor.Pon_Celda(fila, 4, Monedas::Formato_Decimales(precio, decimales));
    // The discount is a percentage: 3 units at 10 less 5 percent give 3 * 10 * 0.95 = 28.5. The
    // price used is the one parsed from the box, before column 4's formatting.
    const double importe = unidades * precio * (1 - descuento * 0.01);
    editor.Pon_Celda(fila, 6, Monedas::Formato_Decimales(importe, decimales));
    editor.Pon_Celda(fila, 8, articulo.ImpVenta);
    editor.Actualiza_Final();
}

QString Codigo_Elegido(platform::Database& ventas, const Articulo_Elegido& articulo, Catalogo cat)
{
    // A negative number stands for no article, so nothing is read.
    const QString propio = articulo.cint < 0 ? QString() : Devuelve_CBarras(ventas, articulo.cint, cat);
    return propio.isEmpty() ? articulo.codigo : propio;
}

QString Codigo_Elegido(const Articulo_Elegido& articulo, Catalogo cat)
{
    auto ventas = Basico::abreVentas();
    return ventas ? Codigo_Elegido(*ventas, articulo, cat) : articulo.codigo;
}

} // namespace Arts
