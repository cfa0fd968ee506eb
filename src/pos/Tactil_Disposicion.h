#pragma once
#include <array>
#include <vector>

// Where the touch till puts its controls, in twips, for a given screen. The window applies the
// rectangles as they come; nothing here knows widgets.
namespace Tactil {

struct Rect_Twips {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};

// Design sizes of the till's controls.
namespace Diseno {
inline constexpr int Boton_Ancho = 1635, Boton_Alto = 735;     // picture buttons
inline constexpr int Ancho_Comandos = 1815;                    // pctCommand
inline constexpr int Ancho_Calculadora = 3495, Alto_Calculadora = 4455;
inline constexpr int Alto_Propiedades = 735, Alto_Grid = 3735;
inline constexpr int Alto_Cabecera = 310, Top_Cabecera = 60;   // lblCodigo...
inline constexpr int Alto_Celda = 375, Top_Celda = 375;        // Grid(0)
inline constexpr int Flecha_Ancho = 675, Flecha_Alto = 615;    // cmdFlecha
inline constexpr int Alto_Av = 855;                            // pctAvFamilias, pctAvArticulos
inline constexpr int Av_Ancho = 1305, Av_Alto = 645;           // cmdAvFam, cmdAvArticulos
inline constexpr int Boton_Panel_Ancho = 1215, Boton_Panel_Alto = 1095;   // cmdFamilia(0), cmdArticulo(0)
inline constexpr int Menos_Sin_Pantalla_Completa = 600;
} // namespace Diseno

// One panel of picture buttons (families or articles).
struct Panel_Botones {
    Rect_Twips Marco;      // pctMarcoFamilias / pctMarcoArticulos
    Rect_Twips Rejilla;    // pctFamilias / pctArticulos, shrunk to its buttons and centred
    Rect_Twips Avance;     // pctAvFamilias / pctAvArticulos
    std::array<Rect_Twips, 2> Flechas;   // cmdAvFam(0..1) / cmdAvArticulos(0..1), inside Avance
    Rect_Twips Etiqueta, Total;          // lblfamilias, lblTotFamilias / lblArticulos, lblTotArticulos
    std::vector<Rect_Twips> Botones;     // buttons 1.. (element 0 of the vector is button 1), inside Rejilla
};

// The rows of the line list inside pctGrid.
struct Filas_Lista {
    std::vector<std::array<Rect_Twips, 6>> Filas;   // row r (from 0), cells code..amount
    Rect_Twips Marco;                               // Label2
    std::array<Rect_Twips, 2> Flechas;              // cmdFlecha(0), cmdFlecha(1)
    int Lineas_Por_Pagina = 1;
};

struct Disposicion {
    int Ancho = 0, Alto = 0;   // the window
    Rect_Twips pctCommand, pctCalculadora, pctPropiedades, pctGrid, lblDetalles;
    // Command column, inside pctCommand.
    Rect_Twips cmdOk, cmdCliente, lblCliente, lblNoTactil, cmdEspera, cmdEmpleado, lblDependiente, command10,
        cmdImprimir, Command6, Command11, butRestaurar, butEliminar, cmdCancel, Label1;
    // Header bar, inside pctPropiedades.
    std::array<Rect_Twips, 2> cmdTicket;
    Rect_Twips lblNumero, cmbSerie, lblFecha, Command5, Command4;
    // Column heads lblCodigo, lblConcepto, lblUds, lblPrecio, lblDto, lblTotal, inside pctGrid.
    std::array<Rect_Twips, 6> Cabeceras;
    Filas_Lista Lista;
    Panel_Botones Familias, Articulos;
};

// The whole layout for a screen of the given size in twips. `Pantalla_Completa`: the answer
// "Sí" to the full-screen question (else the window is 600 twips lower). `Num_Series`: entries
// of the series list (fewer than 2 hide it).
Disposicion Dispone_Ventana(int Ancho_Pantalla, int Alto_Pantalla, bool Pantalla_Completa, int Num_Series);

// The header bar after the series list is known (the list shows only with 2 or more series).
void Coloca_Cabecera(Disposicion& d, int Num_Series);

// As many rows as fit in height H, from the column heads.
Filas_Lista Dispone_Lineas(const std::array<Rect_Twips, 6>& Cabeceras, int H);

// As many buttons of w x h as fit in `Rejilla` with gaps of 50, then the grid shrunk to them and
// centred in `Marco` above the arrow strip of height `Alto_Avance`.
void Crea_Botones(Panel_Botones& p, int w, int h);

} // namespace Tactil
