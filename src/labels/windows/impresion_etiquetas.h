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

// Article price labels on the printer, in millimetres; their barcodes as vector bars.
namespace Etiquetas {

// Draws `bc_string` in Code 39 on `obj`: its height gives the unit (height / 40), its width
// becomes the symbol's; the upper-case text centred under the bars.
void DrawBarcode(const QString& bc_string, QImage& obj);

// A label's barcode: EAN-13/EAN-8 when `ean` is asked and the code passes Comprueba_EAN, else
// Code 39. Its own width in millimetres, quiet zones included: 0.27 mm a module (EAN), 15 twips a
// unit (Code 39).
double Ancho_Barras(const QString& codigo, bool ean);
// Draws it as bars in the box from (x, y), `ancho` x `alto` millimetres, its digits or text under
// the bars inside the box. Nothing for a box without width or height, nor for a Code 39 code
// with a character Code 39 cannot carry.
void Imprime_Barras(platform::Printer& p, const QString& codigo, bool ean, double x, double y, double ancho,
                    double alto);

// A print job's layout with its logo pictures, each loaded once.
struct Trabajo {
    explicit Trabajo(const Disposicion& disposicion);
    Disposicion d;
    QImage Logo[2];
};

// Draws the label of `fila` in cell (X, Y) of the sheet (from 0), its article read by
// `articulos` (may be null: no article found then).
void ImprimeEtiqueta(platform::Printer& impresora, const Trabajo& t, Lector_Articulos* articulos, const Fila& fila,
                     int X, int Y);
// Prints every label of the list with the layout at `iPos` of the list, from row FilaIni and
// column ColumnaIni (from 1) of the first sheet: the layout and its files read once, one
// connection and one article query for the job. False, after telling why, when nothing could
// be printed (no layout, a start outside the sheet); an empty list prints nothing. A label whose
// code Code 39 cannot carry is left out, its article named first (Aparta_Sin_Code39).
bool Imprimir(const std::vector<Fila>& filas, int iPos, int FilaIni, int ColumnaIni);

// Prints the labels of `filas` (each its Cantidad times) on sheets of `hojaFilas` x
// `hojaColumnas` from row FilaIni and column ColumnaIni, a new page for each new sheet. The start
// is checked first (told, false). `prepara(ventas)`, called once with the job's one connection
// to "Ventas.mdb" (null when it cannot be opened), gives what draws one label at its cell:
// (Printer&, const FilaT&, X, Y); it is dropped before the connection. Nothing to print is true.
template <class FilaT, class Prepara>
bool Imprime_Hoja(const std::vector<FilaT>& filas, int FilaIni, int ColumnaIni, int hojaFilas, int hojaColumnas,
                  Prepara prepara)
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
    auto imprime = prepara(ventas.get());
    const platform::PrintJobName trabajo(QStringLiteral("Etiquetas"));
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
            imprime(p, f, c.X, c.Y);
        }
    }
    return p.endDoc();
}

} // namespace Etiquetas
