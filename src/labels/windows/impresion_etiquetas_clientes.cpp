#include "labels/windows/impresion_etiquetas_clientes.h"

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
    Direccion d;
    d.Nombre = nombre;
    if (ventas)
        d = Lee_Direccion(*ventas, nombre);
    const platform::PrintScale escala = p.scaleMode();
    p.setScaleMode(platform::PrintScale::Millimeters);
    const double x = X * ancho + 0.5;
    p.setCurrentY(Y * alto + 0.5);
    p.setCurrentX(x);
    p.setFont({QStringLiteral("Arial"), 10, true});
    int lineas = 0;
    Basico::Imprime_Texto_Justificado(d.Nombre, ancho - 0.5, x, lineas);
    p.setFontBold(false);
    if (d.Calle) {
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
    if (const auto fallo = Etiquetas::Comprueba_Inicio(FilaIni, ColumnaIni, h.filas, h.columnas)) {
        platform::aviso(*fallo);
        return false;
    }
    int total = 0;
    for (const Fila& f : filas)
        total += Etiquetas::Cantidad(f.Cantidad);
    if (total == 0)
        return true;
    const auto celdas = Etiquetas::Recorrido(total, FilaIni, ColumnaIni, h.filas, h.columnas);
    std::unique_ptr<platform::Database> ventas = Basico::abreVentas();
    platform::beforePrint();
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Twips);
    size_t i = 0;
    int pagina = 1;
    for (const Fila& f : filas) {
        for (int n = Etiquetas::Cantidad(f.Cantidad); n > 0; --n, ++i) {
            const auto& c = celdas[i];
            if (c.pagina != pagina) {
                p.newPage();
                pagina = c.pagina;
            }
            ImprimeEtiqueta(p, ventas.get(), f.Nombre, c.X, c.Y, h.ancho, h.alto);
        }
    }
    return p.endDoc();
}

} // namespace EtiquetasClientes
