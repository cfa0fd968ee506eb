/*
 * Prints customer address labels by giving Etiquetas::Imprime_Hoja a callback that draws one cell.
 * The address is looked up again for every copy, over the job's single connection.
 */
#include "labels/windows/impresion_etiquetas_clientes.h"
#include "labels/windows/impresion_etiquetas.h"

#include "foundation/base_ventas.h"
#include "foundation/windows/impresion_texto.h"
#include "labels/Etiquetas.h"
#include "labels/EtiquetasClientes.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

namespace EtiquetasClientes {

void ImprimeEtiqueta(platform::Printer& p, platform::Database* ventas, const QString& nombre, int X, int Y, int ancho,
                     int alto)
{
    // Without a connection the label still carries the name.
    Direccion d;
    d.Nombre = nombre;
    if (ventas)
        d = Lee_Direccion(*ventas, nombre);
    const platform::PrintScale escala = p.scaleMode();
    p.setScaleMode(platform::PrintScale::Millimeters);
    // Column 1 of labels 70 mm wide starts at 1 x 70 + 0.5 = 70.5 mm.
    const double x = X * ancho + 0.5;
    p.setCurrentY(Y * alto + 0.5);
    p.setCurrentX(x);
    p.setFont({QStringLiteral("Arial"), 10, true});
    int lineas = 0;
    Basico::Imprime_Texto_Justificado(d.Nombre, ancho - 0.5, x, lineas);
    p.setFontBold(false);
    if (d.Calle) {
        // Printing moves the position, so each block goes back to the left edge; the height
        // carries on from the text before, and an absent street leaves no gap.
        p.setCurrentX(x);
        Basico::Imprime_Texto_Justificado(*d.Calle, ancho, x, lineas);
    }
    if (!d.Linea_Postal.isEmpty()) {
        p.setCurrentX(x);
        p.print(d.Linea_Postal);
    }
    p.setScaleMode(escala);
}

bool Imprimir(const std::vector<Fila>& filas, int tipo, int FilaIni, int ColumnaIni)
{
    const Hoja h = LeeEtiqueta(tipo);
    return Etiquetas::Imprime_Hoja(filas, FilaIni, ColumnaIni, h.filas, h.columnas, [&h](platform::Database* ventas) {
        // The layout is held by reference and the connection stays owned by Imprime_Hoja, so this
        // callback must not be kept after the job.
        return [&h, ventas](platform::Printer& p, const Fila& f, int X, int Y) {
            ImprimeEtiqueta(p, ventas, f.Nombre, X, Y, h.ancho, h.alto);
        };
    });
}

} // namespace EtiquetasClientes
