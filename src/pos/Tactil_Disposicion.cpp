/*
 * Computes the rectangles of the touch till from the screen size alone. Dispone_Ventana works from
 * the outside in: first the main areas, then the command column, the header bar, the column heads
 * with their rows, and last the two button panels. Most positions derive from the edge of a
 * control placed before, so the order of the assignments matters. Children are placed relative to
 * their container, not to the window.
 */
#include "pos/Tactil_Disposicion.h"

#include <QtGlobal>
#include <algorithm>

namespace Tactil {

namespace {

Rect_Twips tactilRect(int l, int t, int w, int h)
{
    Rect_Twips r;
    r.Left = l;
    r.Top = t;
    r.Width = w;
    r.Height = h;
    return r;
}

// A panel frame with its grid, arrow strip, arrows and labels; `margen` keeps the right arrow
// off the right edge.
Panel_Botones tactilPanel(int left, int top, int ancho, int alto, int margen)
{
    Panel_Botones p;
    p.Marco = tactilRect(left, top, ancho, alto);
    p.Rejilla = tactilRect(0, 0, ancho, alto - Diseno::Alto_Av);
    p.Avance = tactilRect(0, p.Rejilla.Height, ancho, Diseno::Alto_Av);
    p.Flechas[0] = tactilRect(120, 120, Diseno::Av_Ancho, Diseno::Av_Alto);
    p.Flechas[1] = tactilRect(ancho - Diseno::Av_Ancho - margen, 120, Diseno::Av_Ancho, Diseno::Av_Alto);
    const int l = p.Flechas[0].Right();
    // The gap between the two arrows, never negative. With ancho 4000 and margen 300 the right
    // arrow starts at 2395 and the left one ends at 1425, which leaves 970 for the labels.
    const int w = std::max(0, p.Flechas[1].Left - p.Flechas[0].Left - p.Flechas[1].Width);
    p.Etiqueta = tactilRect(l, 60, w, 375);
    p.Total = tactilRect(l, 435, w, 375);
    return p;
}

} // namespace

// Every rectangle is set afresh, so this can run again when the number of series changes. Without
// the list the second arrow starts at 1800 and the date at 2500; with it they move to 3370 and
// 4070.
void Coloca_Cabecera(Disposicion& d, int Num_Series)
{
    d.cmdTicket[0] = tactilRect(0, 0, 600, 720);
    d.lblNumero = tactilRect(480, 180, 1335, 375);
    d.cmbSerie = tactilRect(2520, 180, 1455, 405);
    d.cmdTicket[1] = tactilRect(1800, 0, 600, 720);
    d.cmbSerie.Visible = Num_Series >= 2;
    if (d.cmbSerie.Visible) {
        d.cmbSerie.Left = d.lblNumero.Right() + 100;
        d.cmdTicket[1].Left = d.cmbSerie.Right();
    }
    d.lblFecha = tactilRect(d.cmdTicket[1].Right() + 100, 180, 1815, 375);
    d.Command5 = tactilRect(d.lblFecha.Right() + 100, 0, Diseno::Boton_Ancho, Diseno::Boton_Alto);
    d.Command4 = tactilRect(d.Command5.Right() + 200, 0, Diseno::Boton_Ancho, Diseno::Boton_Alto);
}

Filas_Lista Dispone_Lineas(const std::array<Rect_Twips, 6>& Cabeceras, int H)
{
    Filas_Lista f;
    std::array<Rect_Twips, 6> fila;
    for (int k = 0; k < 6; ++k)
        fila[k] = tactilRect(Cabeceras[k].Left, Diseno::Top_Celda, Cabeceras[k].Width, Diseno::Alto_Celda);
    f.Filas.push_back(fila);
    int R = Diseno::Top_Celda;
    // Rows are 375 high but step by 355, so neighbours share a 20 twip border. The test looks at
    // the row already placed and then adds the next one: with H 3050 the tops run from 375 to
    // 2860, 8 rows, the last ending at 3235. The first row exists whatever H is.
    while (Diseno::Alto_Celda + R < H) {
        R += Diseno::Alto_Celda - 20;
        for (auto& c : fila)
            c.Top = R;
        f.Filas.push_back(fila);
    }
    f.Lineas_Por_Pagina = int(f.Filas.size());
    // References into the vector are taken only once all rows are in, as a push_back could move
    // its elements.
    const Rect_Twips& c0 = f.Filas.front()[0];
    const Rect_Twips& c5 = f.Filas.front()[5];
    const Rect_Twips& S = f.Filas.back()[5];
    f.Marco.Top = f.Filas.front()[1].Top - 20;
    f.Marco.Left = c0.Left - 10;
    f.Marco.Width = c5.Right() - f.Marco.Left + 10;
    f.Marco.Height = S.Bottom() + 10 - f.Marco.Top;
    f.Flechas[0] = tactilRect(c5.Right(), c0.Top, Diseno::Flecha_Ancho, Diseno::Flecha_Alto);
    f.Flechas[1] = tactilRect(S.Right(), S.Bottom() - Diseno::Flecha_Alto, Diseno::Flecha_Ancho, Diseno::Flecha_Alto);
    return f;
}

// Reads the full size of Rejilla and then overwrites it, so each run needs a freshly built panel:
// on a grid already shrunk, the strict comparisons would drop the last row and column. Buttons go
// in row by row. A grid of 4000 x 3000 with buttons of 1215 x 1095 takes 3 columns and 2 rows and
// shrinks to 3845 x 2340, margins of 50 included.
void Crea_Botones(Panel_Botones& p, int w, int h)
{
    p.Botones.clear();
    Rect_Twips& G = p.Rejilla;
    int top = 50, R = 0, D = 0;
    while (G.Height - h - 50 > top) {
        int left = 50;
        while (G.Width - w - 50 > left) {
            p.Botones.push_back(tactilRect(left, top, w, h));
            left += w + 50;
            R = std::max(R, left);
        }
        top += h + 50;
        D = std::max(D, top);
    }
    // Height may allow rows where width allows no column; D would then have grown without a single
    // button.
    if (p.Botones.empty()) {
        R = 0;
        D = 0;
    }
    G.Width = R;
    G.Height = D;
    G.Top = (p.Marco.Height - G.Height - p.Avance.Height) / 2;
    G.Left = (p.Marco.Width - G.Width) / 2;
}

Disposicion Dispone_Ventana(int Ancho_Pantalla, int Alto_Pantalla, bool Pantalla_Completa, int Num_Series)
{
    Disposicion d;
    d.Ancho = Ancho_Pantalla;
    d.Alto = Pantalla_Completa ? Alto_Pantalla : Alto_Pantalla - Diseno::Menos_Sin_Pantalla_Completa;
    const int W = d.Ancho, Hh = d.Alto;

    d.pctCommand = tactilRect(W - Diseno::Ancho_Comandos, 0, Diseno::Ancho_Comandos, Hh);
    d.pctCalculadora = tactilRect(d.pctCommand.Left - Diseno::Ancho_Calculadora, 0, Diseno::Ancho_Calculadora,
                                  Diseno::Alto_Calculadora);
    d.pctPropiedades = tactilRect(0, 0, d.pctCalculadora.Left, Diseno::Alto_Propiedades);
    d.pctGrid = tactilRect(0, d.pctPropiedades.Height, d.pctCalculadora.Left, Diseno::Alto_Grid);
    d.lblDetalles = tactilRect(0, 3360, d.pctGrid.Width, 360);

    // Command column.
    const int bw = Diseno::Boton_Ancho, bh = Diseno::Boton_Alto;
    d.cmdOk = tactilRect(90, 100, bw, bh);
    d.cmdCliente = tactilRect(90, d.cmdOk.Bottom() + 200, bw, bh);
    d.lblCliente = tactilRect(90, d.cmdCliente.Bottom(), bw, 495);
    // Measured from the top of lblCliente, not its bottom, which leaves 440 twips under the label,
    // enough for lblNoTactil.
    d.cmdEspera = tactilRect(90, d.lblCliente.Top + bh + 200, bw, bh);
    d.cmdEmpleado = tactilRect(90, d.cmdEspera.Bottom() + 400, bw, bh);
    d.lblDependiente = tactilRect(90, d.cmdEmpleado.Bottom(), bw, 495);
    d.command10 = tactilRect(90, d.lblDependiente.Bottom() + 400, bw, bh);
    d.cmdCancel = tactilRect(90, d.pctCommand.Height - bh - 100, bw, bh);
    d.butEliminar = tactilRect(90, d.cmdCancel.Top - 100 - bh, bw, bh);
    d.butRestaurar = d.butEliminar;
    int top = d.command10.Bottom() + 200;
    for (Rect_Twips* b : {&d.cmdImprimir, &d.Command6, &d.Command11}) {
        *b = tactilRect(90, top, bw, bh);
        // A button shows only if it ends above butEliminar. At a window height of 10000 that limit
        // is 8330: cmdImprimir (7140) and Command6 (8075) show, Command11 (9010) does not. Hidden
        // buttons still push `top` down, so nothing after them can show either.
        b->Visible = b->Bottom() < d.butEliminar.Top;
        top = b->Bottom() + 200;
    }
    d.lblNoTactil = tactilRect(d.lblCliente.Left, d.lblCliente.Bottom(), d.lblCliente.Width, 255);
    d.lblNoTactil.Visible = !d.Command11.Visible;
    // The backdrop frames the buttons shown from command10 down.
    const Rect_Twips* ultimo = &d.command10;
    for (const Rect_Twips* b : {&d.cmdImprimir, &d.Command6, &d.Command11})
        if (b->Visible)
            ultimo = b;
    d.Label1 = tactilRect(0, d.command10.Top - 100, d.pctCommand.Width, ultimo->Bottom() + 100 - (d.command10.Top - 100));

    Coloca_Cabecera(d, Num_Series);

    // Column heads.
    const std::array<int, 6> anchos {1575, 2775, 615, 1065, 495, 1215};
    for (int k = 0; k < 6; ++k)
        d.Cabeceras[k] = tactilRect(0, Diseno::Top_Cabecera, anchos[k], Diseno::Alto_Cabecera);
    const int ancho = d.pctGrid.Width - Diseno::Flecha_Ancho - 100;
    d.Cabeceras[0].Left = 100;
    // The concept column takes what the fixed columns leave, so its 2775 is not used. A grid 10000
    // wide gives 9225 - 4965 + 20 = 4280.
    d.Cabeceras[1].Width = ancho - (anchos[2] + anchos[3] + anchos[5] + anchos[0] + anchos[4]) + 20;
    for (int k = 1; k < 6; ++k)
        d.Cabeceras[k].Left = d.Cabeceras[k - 1].Right();
    // Widened only after the left edges are set, so that each head overlaps the next by 20 instead
    // of pushing it along.
    for (int k = 0; k < 5; ++k)
        d.Cabeceras[k].Width += 20;

    d.Lista = Dispone_Lineas(d.Cabeceras, d.pctGrid.Height - Diseno::Alto_Cabecera - Diseno::Alto_Celda);

    // Panels: two fifths for the families, three for the articles, under the keypad.
    const int A = W - d.pctCommand.Width;
    const int B = Hh - d.pctCalculadora.Height;
    // Fifths of a whole number never end in a half, so the two rounded widths add up to A again:
    // 13546 gives 5418 and 8128.
    const int anchoFam = qRound(A * 2.0 / 5.0);
    d.Familias = tactilPanel(0, d.pctCalculadora.Height, anchoFam, B, 300);
    d.Articulos = tactilPanel(anchoFam, d.pctCalculadora.Height, qRound(A * 3.0 / 5.0), B, 200);
    Crea_Botones(d.Familias, Diseno::Boton_Panel_Ancho, Diseno::Boton_Panel_Alto);
    Crea_Botones(d.Articulos, Diseno::Boton_Panel_Ancho, Diseno::Boton_Panel_Alto);
    return d;
}

} // namespace Tactil
