#pragma once
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_ventas.h"
#include "labels/Etiquetas.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

namespace platform {
class Database;
class Printer;
}

// Article price labels on the printer, in millimetres, and their barcode pictures.
namespace Etiquetas {

// Draws `bc_string` in Code 39 on `obj`: its height gives the unit (height / 40), its width
// becomes the symbol's; the upper-case text centred under the bars.
void DrawBarcode(const QString& bc_string, QImage& obj);
// The EAN-13 or EAN-8 symbol of a valid code (guard bars, number sets, digits under it) as a
// picture of `ancho_mm` x `alto_mm`; a null image for a code that does not pass Comprueba_EAN.
QImage Imagen_EAN(const QString& codigo, double ancho_mm, double alto_mm);
// The width of the EAN picture of a code of `digitos` digits: 133.5 twips a digit.
double Ancho_EAN_mm(int digitos);

// Draws the label of `fila` in cell (X, Y) of the sheet (from 0). `ventas` may be null (no
// article found then).
void ImprimeEtiqueta(platform::Printer& impresora, const Disposicion& d, platform::Database* ventas,
                     const Fila& fila, int X, int Y);
// Prints every label of the list with the layout at `iPos` of the list, from row FilaIni and
// column ColumnaIni (from 1) of the first sheet. False, after telling why, when nothing could be
// printed (no layout, a start outside the sheet); an empty list prints nothing.
bool Imprimir(const std::vector<Fila>& filas, int iPos, int FilaIni, int ColumnaIni);

// Prints the labels of `filas` (each its Cantidad times) on sheets of `hojaFilas` x
// `hojaColumnas` from row FilaIni and column ColumnaIni, a new page for each new sheet; `imprime`
// draws one label at its origin, with one connection to "Ventas.mdb" for the whole job. The start
// is checked first (told, false). Nothing to print is true.
template <class FilaT, class Imprime>
bool Imprime_Hoja(const std::vector<FilaT>& filas, int FilaIni, int ColumnaIni, int hojaFilas, int hojaColumnas,
                  Imprime imprime)
{
    if (const auto fallo = Comprueba_Inicio(FilaIni, ColumnaIni, hojaFilas, hojaColumnas)) {
        platform::aviso(*fallo);
        return false;
    }
    int total = 0;
    for (const FilaT& f : filas)
        total += Cantidad(f.Cantidad);
    if (total == 0)
        return true;
    const std::vector<Celda> celdas = Recorrido(total, FilaIni, ColumnaIni, hojaFilas, hojaColumnas);
    std::unique_ptr<platform::Database> ventas = Basico::abreVentas();
    platform::beforePrint();
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Twips);
    size_t i = 0;
    int pagina = 1;
    for (const FilaT& f : filas) {
        for (int n = Cantidad(f.Cantidad); n > 0; --n, ++i) {
            const Celda& c = celdas[i];
            if (c.pagina != pagina) {
                p.newPage();
                pagina = c.pagina;
            }
            imprime(p, ventas.get(), f, c.X, c.Y);
        }
    }
    return p.endDoc();
}

} // namespace Etiquetas
