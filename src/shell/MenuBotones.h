#pragma once
#include <QString>
#include <functional>
#include <vector>

// The large-button menu of the main window: 9 tabs, 29 frames of picture buttons and what
// each button runs, filtered by the seller's rights; and its layout, in twips, as the main
// window's strip shows it. The window only paints what this computes.
namespace Principal {

// One picture button: its picture (0-71), its command code, and the rights that alone decide
// whether it shows (empty: its frame's).
struct Boton_Menu {
    Boton_Menu(int imagen_, int codigo_, std::vector<int> derechos = {})
        : imagen(imagen_), codigo(codigo_), derechosPropios(std::move(derechos))
    {
    }
    int imagen = 0;
    int codigo = 0;
    std::vector<int> derechosPropios;
};
struct Marco_Menu {
    int pestana = 0;       // 1-9
    QString titulo;
    int derecho = 0;       // 0: always shown
    std::vector<Boton_Menu> botones;
};
struct Pestana_Menu {
    QString titulo;
    int derecho = 0;       // 0: always shown
};
const std::vector<Pestana_Menu>& Pestanas_Menu();
const std::vector<Marco_Menu>& Marcos_Menu();

// The words drawn on each of the 72 button pictures, by index.
const std::vector<QString>& Textos_Imagenes();

// One element of the strip (the tabs, panels, frame captions, frame backgrounds and buttons
// are arrays of these; element 0 is the template and never shown).
struct Elemento_Tira {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString caption;
    QString tag;
    bool visible = false;
    bool flag = false;         // a button's own visibility, kept for the tab display
    bool seleccionada = false; // a tab shown as the selected one
    bool alFrente = false;     // brought to the front by the last display
};

inline Elemento_Tira Plantilla_Tira(int left, int top, int width, int height, bool visible = false)
{
    Elemento_Tira e;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.visible = visible;
    return e;
}

// The strip: its element arrays and the controls it places, in twips.
struct Tira_Menu {
    int anchoPantalla = 0;
    int anchoInterior = 0;                       // the main window's inner width
    std::function<int(const QString&)> anchoPestana;   // a visible tab's width for its caption
    std::function<int(const QString&)> anchoMarco;     // a frame caption's width (none: not measured)
    Elemento_Tira contMenus = Plantilla_Tira(0, 615, 14070, 1880);
    std::vector<Elemento_Tira> lblMenu{Plantilla_Tira(0, 0, 795, 525)};
    std::vector<Elemento_Tira> pctMenu{Plantilla_Tira(0, 450, 2295, 1425)};
    std::vector<Elemento_Tira> lblFrame{Plantilla_Tira(2280, 1625, 885, 260)};
    std::vector<Elemento_Tira> lblFondo{Plantilla_Tira(1920, 450, 375, 1170)};
    std::vector<Elemento_Tira> pctBoton{Plantilla_Tira(2280, 450, 855, 1170)};
    std::vector<bool> Marcos_Visibles{false};
    Elemento_Tira lblImprimirPor = Plantilla_Tira(3120, 450, 1635, 1500);
    Elemento_Tira lblImpresora = Plantilla_Tira(3120, 1320, 1635, 540);
    Elemento_Tira lblImprimirPorSel = Plantilla_Tira(3120, 450, 1635, 1500);
    Elemento_Tira pctSalir = Plantilla_Tira(3120, 0, 1605, 435, true);
};

void Agrega_Menu(Tira_Menu& t, const QString& Titulo, bool Visible);
void Agrega_Marco(Tira_Menu& t, const QString& Titulo, int Menu, bool Visible);
void Agrega_Boton(Tira_Menu& t, int Imagen, int Marco, bool Visible, int Codigo);

// The whole strip for a permission profile (`existeAcceso`: some stored seller holds the
// administration right, see Derecho_Concedido). It fits the window: tabs wider than the room
// left of the exit picture lose blanks around their captions; a frame is at least as wide as
// its caption (`anchoMarco`); a tab whose frames reach the printer panel gets smaller buttons.
Tira_Menu Construye_Menu_Botones(const QString& perfil, bool existeAcceso, int anchoPantalla, int anchoInterior,
                                 std::function<int(const QString&)> anchoPestana,
                                 std::function<int(const QString&)> anchoMarco = {});

// Shows tab `Indice`: its style, its panel, its visible frames and their flagged buttons.
void Muestra_Menu(Tira_Menu& t, int Indice);

} // namespace Principal
