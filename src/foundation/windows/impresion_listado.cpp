/*
 * Prints lists and grids as boxed tables on the shared printer, whose current y and font carry the
 * state from one routine to the next. Imprime_Listado works column by column, one sheet for each
 * part of the list. Imprime_Grid works row by row: it sets the grid's current row, calls
 * Imprime_Fila_Grid, and starts a page with heading and header row when room runs short. Both
 * kinds of table share the margins, the row height and the grey header box.
 */
#include "foundation/windows/impresion_listado.h"

#include <algorithm>

#include "foundation/listado.h"
#include "foundation/maquetacion.h"
#include "foundation/windows/impresion_texto.h"
#include "foundation/windows/seleccion_grid.h"
#include "platform/windows/Grid.h"
#include "platform/windows/colors.h"
#include "platform/windows/printer.h"

namespace Basico {

namespace {

constexpr double kMargenTabla = 400;     // the table spans from here to the width less this
constexpr double kMargenCelda = 75;      // text inside a cell's borders
constexpr double kReservaPie = 2250;     // kept free at the bottom of a grid's page
constexpr double kAltoFila = 1.4;        // a row line, in heights of "A"
constexpr qint64 kColorBoton = 0x8000000F;   // system colour of button faces

double anchoUtilTabla(const platform::Printer& impresora)
{
    return impresora.scaleWidth() - 2 * kMargenTabla;
}

double altoLetraA(const platform::Printer& impresora)
{
    return impresora.textHeight(QStringLiteral("A"));
}

// A header cell: filled with the button colour, outlined in the fore colour.
void cajaGrisCabecera(platform::Printer& impresora, double x1, double y1, double x2, double y2)
{
    impresora.filledBox(x1, y1, x2, y2, platform::vbColor(kColorBoton));
    impresora.box(x1, y1, x2, y2);
}

// Left edge and width of each printed column of a grid (columns 1 on), scaled to the page.
struct ColumnaGridImpresa {
    int col;
    double x;
    double ancho;
};

// Works out where the printed columns go. Negative widths count as 0, and columns of width 0 are
// left out without taking room. Column 0 is not measured, so the width of column c is at c - 1.
std::vector<ColumnaGridImpresa> columnasGridImpresas(const platform::Grid& grid, double ancho)
{
    std::vector<double> anchos;
    for (int c = 1; c < grid.cols(); ++c)
        anchos.push_back(qMax(0, grid.colWidth(c)));
    const double escala = Escala_Grid(anchos, ancho);
    std::vector<ColumnaGridImpresa> columnas;
    double x = kMargenTabla;
    for (int c = 1; c < grid.cols(); ++c) {
        const double w = escala * anchos[c - 1];
        if (w > 0)
            columnas.push_back({c, x, w});
        x += w;
    }
    return columnas;
}

bool filaGridConTexto(const platform::Grid& grid, int fila)
{
    for (int c = 1; c < grid.cols(); ++c)
        if (!grid.textMatrix(fila, c).isEmpty())
            return true;
    return false;
}

} // namespace

void Imprime_Listado(const QString& Titulo)
{
    platform::Printer& impresora = platform::printer();
    const double ancho = anchoUtilTabla(impresora);
    const int columnas = Num_Columnas_Listado();
    const std::vector<double> anchos(Anchos_Columnas_Listado.begin(), Anchos_Columnas_Listado.begin() + columnas);
    const std::vector<Parte_Listado> partes = Partes_Listado(anchos, ancho);
    // The height at which the table of each part starts; it is set again after each new page.
    const double y = impresora.currentY();
    const Maquetacion::Medida medida = [&impresora](const QString& t) { return impresora.textWidth(t); };

    for (int p = 0; p < int(partes.size()); ++p) {
        const Parte_Listado& parte = partes[p];
        double x = kMargenTabla;
        for (int k = parte.Primera; k <= parte.Ultima; ++k) {
            // A clipped part takes the full table width in place of its column's own, wider one.
            const double w = parte.Recortada ? ancho : anchos[k];
            // The letter height is measured in the regular face, before the title turns bold, so
            // that header and rows share one height.
            impresora.setFontBold(false);
            const double h = altoLetraA(impresora);
            cajaGrisCabecera(impresora, x, y, x + w, y + kAltoFila * h);
            // Text starts 0.2 of a letter below the top, which centres one line in a box of 1.4:
            // with h = 200 the box is 280 high, with 40 above and 40 below.
            impresora.setCurrentY(y + 0.2 * h);
            impresora.setCurrentX(x + kMargenCelda);
            impresora.setFontBold(true);
            QString titulo = Titulos_Columnas_Listado[k];
            if (parte.Recortada)
                titulo = Maquetacion::Ajusta_Texto_Ancho(titulo, w - 2 * kMargenCelda, medida);
            impresora.print(titulo);
            impresora.setFontBold(false);

            // Each column starts again under the header and steps down by the same row heights,
            // which keeps the cells of a row level across columns.
            double fila = y + kAltoFila * h;
            for (const Fila_Listado& f : Filas_Listado) {
                // The height comes from the line count stored in the row, with at least one line:
                // 3 lines at h = 200 give 840.
                const double alto = kAltoFila * h * qMax(1, f.Lineas);
                impresora.box(x, fila, x + w, fila + alto);
                impresora.setCurrentY(fila);
                impresora.setFontBold(false);
                // A row with fewer cells than the list has columns prints empty boxes for the
                // rest.
                QString celda = k < f.Celdas.size() ? f.Celdas[k] : QString();
                if (Es_Numerico(celda)) {
                    if (parte.Recortada)
                        celda = Maquetacion::Ajusta_Texto_Ancho(celda, w - 2 * kMargenCelda, medida);
                    impresora.setCurrentX(x + w - kMargenCelda - impresora.textWidth(celda));
                    impresora.print(celda);
                } else {
                    // The count returned is not used here, because the box was already drawn from
                    // f.Lineas.
                    int lineas = 0;
                    Imprime_Texto_Ajustado(celda, w - 2 * kMargenCelda, x + kMargenCelda, lineas);
                }
                fila += alto;
            }
            x += w;
        }

        impresora.setFontBold(true);
        // The part's heading is printed after its table, by moving y back up to 300 on the same
        // sheet.
        impresora.setCurrentY(300);
        const QString cabecera = Titulo + QLatin1Char('.') + Letra_Parte(p + 1);
        impresora.setCurrentX(impresora.scaleWidth() - impresora.textWidth(cabecera) - kMargenTabla);
        impresora.print(cabecera);
        const double bajo = impresora.currentY();
        impresora.line(kMargenTabla, bajo, impresora.scaleWidth() - kMargenTabla, bajo);
        impresora.newPage();
        impresora.setCurrentY(y);
    }
}

void Imprime_Cabecera_Grid(platform::Grid& Grid)
{
    platform::Printer& impresora = platform::printer();
    impresora.setFontBold(true);
    const double y = impresora.currentY();
    const double h = altoLetraA(impresora);
    for (const ColumnaGridImpresa& c : columnasGridImpresas(Grid, anchoUtilTabla(impresora))) {
        cajaGrisCabecera(impresora, c.x, y, c.x + c.ancho, y + kAltoFila * h);
        impresora.setCurrentX(c.x + kMargenCelda);
        impresora.setCurrentY(y + 0.2 * h);
        impresora.print(Grid.textMatrix(0, c.col));
    }
    // Set explicitly, because printing a title leaves y one text line down, not at the bottom of
    // the box.
    impresora.setCurrentY(y + kAltoFila * h);
}

void Imprime_Fila_Grid(platform::Grid& Grid)
{
    platform::Printer& impresora = platform::printer();
    Guarda_Seleccion_Grid guarda(Grid);
    // The row is noted first, since the loop below moves the grid's current cell to read each
    // cell's bold.
    const int fila = Grid.row();
    impresora.setFontBold(true);
    const double y = impresora.currentY();
    // Measured in bold, before the cells change the face, so the row height does not depend on
    // which cells are bold.
    const double h = altoLetraA(impresora);
    const std::vector<ColumnaGridImpresa> columnas = columnasGridImpresas(Grid, anchoUtilTabla(impresora));
    int maximo = 1;
    for (const ColumnaGridImpresa& c : columnas) {
        Grid.setRow(fila);
        Grid.setCol(c.col);
        impresora.setFontBold(Grid.cellFontBold());
        const QString texto = Grid.textMatrix(fila, c.col);
        // Each cell starts again at the top of the row, as the one before has moved y down.
        impresora.setCurrentY(y + 0.2 * h);
        if (Es_Numerico(texto)) {
            impresora.setCurrentX(c.x + c.ancho - impresora.textWidth(texto) - kMargenCelda);
            impresora.print(texto);
        } else {
            int lineas = 1;
            Imprime_Texto_Ajustado(texto, c.ancho - 2 * kMargenCelda, c.x + kMargenCelda, lineas);
            // The tallest wrapped cell sets the height of the whole row, so the boxes are drawn
            // after the texts: 3 lines at h = 200 make them 840 high.
            maximo = qMax(maximo, lineas);
        }
    }
    for (const ColumnaGridImpresa& c : columnas)
        impresora.box(c.x, y, c.x + c.ancho, y + kAltoFila * h * maximo);
    impresora.setCurrentY(y + kAltoFila * h * maximo);
}

void Imprime_Grid(int& Pagina, platform::Grid& Grid, const QString& Titulo)
{
    platform::Printer& impresora = platform::printer();
    // The margins and the room kept at the foot are in twips, so the scale must be set before
    // anything is measured.
    impresora.setScaleMode(platform::PrintScale::Twips);
    Guarda_Seleccion_Grid guarda(Grid);
    Imprime_Cabecera_Grid(Grid);
    // A new page always takes the row that started it, however little room the page has.
    for (int r = 1; r < Grid.rows(); ++r) {
        if (!filaGridConTexto(Grid, r))
            continue;   // empty rows take no room and start no page
        // On a page 16000 high, a row that would start at 13750 or lower goes to the next page.
        if (impresora.currentY() >= impresora.scaleHeight() - kReservaPie) {
            // Counted before the heading is built: a caller's 1 becomes 2, and 2 is the number
            // printed. The caller keeps the final count.
            ++Pagina;
            impresora.newPage();
            Imprime_Cabecera_Pagina(Titulo + QString::number(Pagina));
            impresora.print();
            impresora.print();
            Imprime_Cabecera_Grid(Grid);
        }
        // Imprime_Fila_Grid takes no row number and prints the current one.
        Grid.setRow(r);
        Imprime_Fila_Grid(Grid);
    }
}

void Imprime_Cabecera_Pagina(const QString& Texto)
{
    platform::Printer& impresora = platform::printer();
    // A heading wider than the rule is set smaller, so that it starts on the page.
    const double tamano = impresora.font().size;
    // The text ends 500 from the right edge and must not start before 300, which leaves the width
    // less 800.
    const double ancho = impresora.scaleWidth() - 800;
    // Shrinks by half a point at a time and stops once the size is 4 or less; a text still too
    // wide then starts at 300 and runs past its usual right end.
    while (impresora.textWidth(Texto) > ancho && impresora.font().size > 4)
        impresora.setFontSize(impresora.font().size - 0.5);
    impresora.setCurrentX(std::max(300.0, impresora.scaleWidth() - impresora.textWidth(Texto) - 500));
    impresora.setCurrentY(impresora.currentY() + 300);
    impresora.print(Texto);
    // The old size returns only after the text is printed, so the rule lies right under the line
    // as it was set.
    impresora.setFontSize(tamano);
    const double y = impresora.currentY();
    impresora.line(300, y, impresora.scaleWidth() - 300, y);
    impresora.print();
}

} // namespace Basico
