/*
 * Builds the large-button menu as plain data in a Tira_Menu: tabs, frames inside a tab and buttons
 * inside a frame. Element 0 of the tab, panel, frame, background and button vectors is a template
 * that new elements are copied from, so real ones count from 1. A frame holds its tab's number in
 * its tag, and a button holds its frame's number in the first field of its own.
 * Construye_Menu_Botones fills the strip from the fixed tables and the seller's rights, then
 * narrows what does not fit. Muestra_Menu afterwards switches the strip to one tab.
 */
#include "shell/MenuBotones.h"

#include <algorithm>

#include "masters/Vendedores.h"
#include "shell/Botones_Diseno.h"
#include "shell/Menus.h"

namespace Principal {

namespace {

using B = Boton_Menu;

// The titles are UTF-8 literals and are converted here, which keeps accents such as the one in
// "Artículos". `pestana` counts from 1 and `derecho` 0 asks for no right.
Marco_Menu marco(int pestana, const char* titulo, int derecho, std::vector<Boton_Menu> botones)
{
    return {pestana, QString::fromUtf8(titulo), derecho, std::move(botones)};
}

// The visible tabs edge to edge from the left, each caption with `blancos` blanks either side.
void Coloca_Pestanas(Tira_Menu& t, int blancos)
{
    // The caption is rebuilt from its trimmed first line, so blanks from an earlier layout do not
    // add up. With one blank, "   Ventas    \r\n" becomes " Ventas \r\n". A hidden tab gets a
    // position but takes no room.
    const QString margen(blancos, u' ');
    int x = 0;
    for (std::size_t i = 1; i < t.lblMenu.size(); ++i) {
        Elemento_Tira& tab = t.lblMenu[i];
        tab.left = x;
        if (!tab.visible)
            continue;
        tab.caption = margen + tab.caption.section(u'\r', 0, 0).trimmed() + margen + QStringLiteral("\r\n");
        tab.width = t.anchoPestana(tab.caption);
        x += tab.width;
    }
}

// Tabs that reach past `limite` are laid out again with fewer blanks around their captions.
void Encaja_Pestanas(Tira_Menu& t, int limite)
{
    // Without a measuring function widths cannot be recalculated, so the tabs stay as they are.
    if (!t.anchoPestana)
        return;
    // The fit is tested before each new layout: tabs that already fit keep their three blanks, and
    // the others try 2, 1 and then 0. The layout without blanks stays whether it fits or not.
    for (int blancos = 2; blancos >= 0; --blancos) {
        const Elemento_Tira& ultima = t.lblMenu.back();
        if (ultima.left + ultima.width <= limite)
            return;
        Coloca_Pestanas(t, blancos);
    }
}

// The frames of tab `pestana` laid out again with buttons `escala` per cent of their size: each
// frame as wide as its caption or its buttons, the next 15 twips after it. The right edge.
int Coloca_Marcos(Tira_Menu& t, int pestana, int escala)
{
    // Sizes come from the template and not from the buttons' present size, so repeated calls do
    // not shrink them cumulatively. A 900 wide template at 66 per cent gives 594.
    const Elemento_Tira& modelo = t.pctBoton[0];
    const int ancho = modelo.width * escala / 100;
    const int alto = modelo.height * escala / 100;
    int x = 15;
    for (std::size_t j = 1; j < t.lblFrame.size(); ++j) {
        Elemento_Tira& frame = t.lblFrame[j];
        // Frames of other tabs, and those the seller may not see, are passed over and leave no
        // gap.
        if (frame.tag.toInt() != pestana || !t.Marcos_Visibles[j])
            continue;
        int b = x + 20;
        for (std::size_t k = 1; k < t.pctBoton.size(); ++k) {
            Elemento_Tira& boton = t.pctBoton[k];
            // The first field of a button's tag is the number of its frame.
            if (mdDiseno::Devuelve_Campo(boton.tag, 1).toInt() != static_cast<int>(j))
                continue;
            // A hidden button gets the place where the next one will go, because only a granted
            // button moves `b` on. `flag` is used since `visible` also depends on the tab being
            // shown.
            boton.left = b;
            boton.width = ancho;
            boton.height = alto;
            if (boton.flag)
                b += ancho + 20;
        }
        const int caption = t.anchoMarco ? t.anchoMarco(frame.caption) : 0;
        frame.left = x;
        // `b - x` includes a 20 margin at each end and between buttons: two buttons of 300 need 20
        // + 320 + 320 = 660. The caption or the template's width wins when larger.
        frame.width = std::max({t.lblFrame[0].width, caption, b - x});
        t.lblFondo[j].left = x;
        t.lblFondo[j].width = frame.width;
        x += frame.width + 15;
    }
    // Takes back the gap added after the last frame; a tab without visible frames gives 0.
    return x - 15;
}

// A tab whose frames reach past `limite` gets smaller buttons, down to two thirds of their size.
void Encaja_Marcos(Tira_Menu& t, int pestana, int limite)
{
    // Measures the frames as they stand, so a tab that already fits is not laid out again.
    int derecha = 0;
    for (std::size_t j = 1; j < t.lblFrame.size(); ++j)
        if (t.lblFrame[j].tag.toInt() == pestana && t.Marcos_Visibles[j])
            derecha = std::max(derecha, t.lblFrame[j].left + t.lblFrame[j].width);
    // Shrinks in steps of 2 per cent and stops at the first size that fits; at 66 the result is
    // kept even if it is still too wide.
    for (int escala = 98; derecha > limite && escala >= 66; escala -= 2)
        derecha = Coloca_Marcos(t, pestana, escala);
}

} // namespace

// A tab's number is its position here plus one, and Marcos_Menu and Muestra_Menu use that number.
// Inserting or moving a tab means renumbering the frames too.
const std::vector<Pestana_Menu>& Pestanas_Menu()
{
    static const std::vector<Pestana_Menu> p = {
        {QStringLiteral("  Inicio  "), 0},    {QStringLiteral("Ventas "), 1},      {QStringLiteral("  Compras  "), 2},
        {QStringLiteral("  Ficheros  "), 0},  {QStringLiteral("Caja y bancos"), 4}, {QStringLiteral("Informes"), 7},
        {QStringLiteral("Configuraciones"), 8}, {QStringLiteral("Utilidades"), 9},  {QStringLiteral("Ayuda"), 0},
    };
    return p;
}

// Each button gives its image, its code and, where present, rights of its own. Image 49 appears
// with the codes 410, 64, 73 and 82, so the image alone does not identify a button. The order here
// gives the frames their numbers and their places from left to right.
const std::vector<Marco_Menu>& Marcos_Menu()
{
    static const std::vector<Marco_Menu> m = {
        marco(1, "Tickets o Fact.Simp.", 1, {B(6, 1), B(7, 2)}),
        marco(1, "Facturas", 1, {B(2, 3), B(3, 4)}),
        marco(1, "Presupuestos", 1, {B(8, 5), B(9, 6)}),
        marco(1, "Artículos", 5, {B(10, 7), B(11, 8)}),
        marco(1, "Clientes", 6, {B(12, 9), B(13, 10)}),
        marco(1, "Movimientos", 4, {B(33, 11), B(35, 12)}),
        marco(1, "Caja", 4, {B(15, 13, {3, 4}), B(14, 14)}),
        marco(2, "Tickets o Fact.Simpl.", 0, {B(6, 15), B(7, 16)}),
        marco(2, "Facturas", 0, {B(2, 17), B(3, 18)}),
        marco(2, "Albaranes", 0, {B(4, 19), B(5, 20)}),
        marco(2, "Presupuestos", 0, {B(8, 21), B(9, 22)}),
        marco(2, "Vales", 0, {B(0, 23), B(1, 24)}),
        marco(2, "Recibos", 0, {B(17, 25), B(18, 26)}),
        marco(2, "Otros", 0, {B(19, 27), B(20, 28)}),
        marco(2, "Reparaciones", 0, {B(72, 91), B(73, 92)}),
        marco(3, "Facturas", 0, {B(2, 29), B(3, 30)}),
        marco(3, "Albaranes", 0, {B(4, 31), B(5, 32)}),
        marco(3, "Pedidos", 0, {B(21, 33), B(22, 34), B(16, 35)}),
        marco(3, "Agrupar", 0, {B(19, 36)}),
        marco(4, "Artículos", 5, {B(10, 37), B(11, 38), B(24, 39), B(16, 40)}),
        marco(4, "Clientes", 6, {B(12, 41), B(13, 42), B(66, 45), B(25, 46), B(49, 410)}),
        marco(4, "Proveedores", 5, {B(27, 43), B(28, 44)}),
        marco(4, "Dependientes", 8, {B(29, 47), B(30, 48)}),
        marco(4, "Otros", 8, {B(67, 87)}),
        marco(5, "Caja", 0, {B(15, 49), B(14, 50), B(70, 88)}),
        marco(5, "Movimientos", 0, {B(33, 51), B(35, 52), B(34, 53), B(36, 54)}),
        marco(6, "Informes y estadísticas", 0,
              {B(37, 55), B(38, 56), B(39, 57), B(68, 58), B(40, 59), B(69, 60), B(23, 61), B(41, 62), B(42, 63),
               B(49, 64)}),
        marco(7, "Configuraciones", 0,
              {B(45, 65), B(43, 66), B(44, 67), B(48, 68), B(47, 69), B(46, 70), B(51, 71), B(50, 72), B(49, 73)}),
        marco(8, "Utilidades", 0,
              {B(64, 74), B(58, 75), B(59, 76), B(55, 77), B(56, 78), B(57, 79), B(53, 80, {3}), B(54, 81), B(71, 89),
               B(49, 82)}),
        marco(9, "Ayuda", 0, {B(60, 83), B(52, 84), B(62, 85), B(61, 86)}),
    };
    return m;
}

// A text's position is the image number used in Marcos_Menu: 6 is "Nuevo ticket" and 53 "Listín".
// A new text belongs at the end, or later images would get the wrong caption.
const std::vector<QString>& Textos_Imagenes()
{
    static const std::vector<QString> t = [] {
        const char* textos[] = {
            "Nuevo vale",       "Buscar vale",      "Nueva factura",    "Buscar factura",   "Nuevo albarán",
            "Buscar albarán",   "Nuevo ticket",     "Buscar ticket",    "Nuevo presup.",    "Buscar presup.",
            "Nuevo artículo",   "Buscar artículo",  "Nuevo cliente",    "Buscar cliente",   "Cierre de caja",
            "Abrir cajón",      "Pedidos autom.",   "Nuevo recibo",     "Buscar recibo",    "Agrupar en",
            "Impresión serie",  "Nuevo pedido",     "Buscar pedido",    "Históricos",       "Familias y otros",
            "Deudas",           "Vencimientos",     "Nuevo proveedor",  "Buscar proveedor", "Nuevo dependiente",
            "Buscar dependiente", "Flotas",         "Mano de obra",     "Nuevo movimiento", "Bancos",
            "Buscar movimiento", "Formas de pago",  "Listados",         "Estadísticas",     "Inventario",
            "Beneficios",       "Impuestos",        "Operaciones terceros", "Series",       "Contadores",
            "Configuración general", "Monedas y decimales", "Configurar impuestos", "Impresiones", "Otros",
            "Personalizar",     "Control on-line",  "Consejos",         "Listín",           "Bloc de notas",
            "Asistente",        "Calculadora",      "Anotaciones",      "Importar tablas",  "Seguridad",
            "Contenido",        "Licencia",         "Acerca de",        "Estados",          "Agenda",
            "Correos",          "Entregas a cuenta", "Tiendas y almacenes", "Ventas",       "Rentabilidad",
            "Cierre contable",  "Sincronización web", "Nuevo parte",    "Buscar parte",
        };
        std::vector<QString> r;
        for (const char* texto : textos)
            r.push_back(QString::fromUtf8(texto));
        return r;
    }();
    return t;
}

void Agrega_Menu(Tira_Menu& t, const QString& Titulo, bool Visible)
{
    // Taken before the push, so it is the index the new tab will have.
    const std::size_t indice = t.lblMenu.size();
    Elemento_Tira tab = t.lblMenu[0];
    tab.visible = false;
    // Starts where the tab before it ends; a hidden tab has width 0, so the next one takes its
    // place.
    tab.left = indice == 1 ? 0 : t.lblMenu[indice - 1].left + t.lblMenu[indice - 1].width;
    if (Visible) {
        tab.caption = QStringLiteral("   ") + Titulo + QStringLiteral("   \r\n");
        if (t.anchoPestana)
            tab.width = t.anchoPestana(tab.caption);
    } else {
        tab.caption.clear();
        tab.width = 0;
    }
    tab.height = t.contMenus.height;
    tab.visible = Visible;
    t.lblMenu.push_back(tab);

    Elemento_Tira panel = t.pctMenu[0];
    panel.caption.clear();
    // The panel leaves room for the print-target area only if that area is already visible, so its
    // visibility must be set before tabs are added.
    panel.width = t.lblImprimirPor.visible ? t.contMenus.width - t.lblImprimirPor.width : t.contMenus.width;
    panel.visible = false;
    // One panel is added per tab, hidden or not, which keeps both vectors on the same index.
    t.pctMenu.push_back(panel);
}

void Agrega_Marco(Tira_Menu& t, const QString& Titulo, int Menu, bool Visible)
{
    // Adds up the visible frames already on this tab. Their widths must be final, so a frame needs
    // all its buttons before the next frame is added.
    int x = 15;
    for (std::size_t i = 1; i < t.lblFrame.size(); ++i)
        if (t.lblFrame[i].tag.toInt() == Menu && t.lblFrame[i].visible)
            x += t.lblFrame[i].width + 15;
    Elemento_Tira frame = t.lblFrame[0];
    frame.left = x;
    if (t.anchoMarco)
        frame.width = std::max(frame.width, t.anchoMarco(Titulo));
    frame.caption = Titulo;
    frame.tag = QString::number(Menu);
    frame.visible = Visible;
    t.lblFrame.push_back(frame);
    Elemento_Tira fondo = t.lblFondo[0];
    fondo.left = x;
    fondo.width = frame.width;
    fondo.caption.clear();
    fondo.visible = false;
    t.lblFondo.push_back(fondo);
    // Keeps the permission separately, because the frame's own `visible` later changes with the
    // chosen tab.
    t.Marcos_Visibles.push_back(Visible);
}

void Agrega_Boton(Tira_Menu& t, int Imagen, int Marco, bool Visible, int Codigo)
{
    Elemento_Tira& frame = t.lblFrame[Marco];
    // The button goes 20 after the rightmost visible one of its frame, or 20 inside the frame when
    // there is none.
    int x = frame.left + 20;
    for (const Elemento_Tira& b : t.pctBoton)
        if (mdDiseno::Devuelve_Campo(b.tag, 1).toInt() == Marco && b.left + b.width > x && b.visible)
            x = b.left + b.width + 20;
    Elemento_Tira boton = t.pctBoton[0];
    boton.left = x;
    // The "Abrir cajón" button of the seventh frame gets "7-15-13".
    boton.tag = QStringLiteral("%1-%2-%3").arg(Marco).arg(Imagen).arg(Codigo);
    // The frame grows to hold the button plus a margin. In a frame at 15 with buttons of 300, the
    // first sits at 35 and needs 340, the second at 355 and needs 660.
    const int w = x + boton.width - frame.left + 20;
    if (w > frame.width) {
        t.lblFondo[Marco].width = w;
        frame.width = w;
    }
    boton.visible = Visible;
    // Remembers whether the button is granted, for Coloca_Marcos and Muestra_Menu.
    boton.flag = Visible;
    t.pctBoton.push_back(boton);
}

Tira_Menu Construye_Menu_Botones(const QString& perfil, bool existeAcceso, int anchoPantalla, int anchoInterior,
                                 std::function<int(const QString&)> anchoPestana,
                                 std::function<int(const QString&)> anchoMarco)
{
    Tira_Menu t;
    t.anchoPantalla = anchoPantalla;
    t.anchoInterior = anchoInterior;
    t.anchoPestana = std::move(anchoPestana);
    t.anchoMarco = std::move(anchoMarco);
    // Right 0 is granted without asking; the others depend on the profile and on whether seller
    // access exists.
    auto concedido = [&](int n) { return n == 0 || Derecho_Concedido(perfil, n, existeAcceso); };

    t.contMenus.left = 0;
    // The window's inside, narrower than the screen by its borders.
    t.contMenus.width = anchoInterior > 0 ? std::min(anchoPantalla, anchoInterior) : anchoPantalla;
    t.lblImprimirPor.left = t.contMenus.width - t.lblImprimirPor.width;
    t.lblImpresora.left = t.lblImprimirPor.left;
    t.lblImprimirPorSel.left = t.contMenus.width - t.lblImprimirPor.width + 20;
    // Must come before Agrega_Menu, which sizes the panels by it.
    t.lblImprimirPor.visible = true;

    for (const Pestana_Menu& p : Pestanas_Menu())
        Agrega_Menu(t, p.titulo, concedido(p.derecho));
    int numero = 0;
    for (const Marco_Menu& m : Marcos_Menu()) {
        // Hidden frames are counted and added too, so the number stays equal to the index in
        // lblFrame.
        ++numero;
        const bool visible = concedido(m.derecho);
        Agrega_Marco(t, m.titulo, m.pestana, visible);
        for (const Boton_Menu& b : m.botones) {
            bool propio = visible;
            // A button's own rights replace the frame's and all are needed: {3, 4} asks for both 3
            // and 4, whatever the frame requires.
            if (!b.derechosPropios.empty()) {
                propio = true;
                for (const int n : b.derechosPropios)
                    propio = propio && concedido(n);
            }
            Agrega_Boton(t, b.imagen, numero, propio, b.codigo);
        }
    }

    t.pctSalir.left = t.contMenus.width - t.pctSalir.width;
    Encaja_Pestanas(t, t.pctSalir.left);
    // Runs once every frame has its buttons, since the fit is measured on complete frames.
    for (std::size_t i = 1; i < t.lblMenu.size(); ++i)
        Encaja_Marcos(t, static_cast<int>(i), std::min(t.lblImprimirPor.left, anchoInterior) - 15);
    const Elemento_Tira& ultima = t.lblMenu.back();
    // When the last tab still reaches over pctSalir with no blanks left, the tab keeps the space
    // and pctSalir is hidden.
    if (ultima.left + ultima.width > t.pctSalir.left)
        t.pctSalir.visible = false;
    return t;
}

// Construction leaves granted frames of all tabs marked visible, so this call is what limits the
// strip to one tab. An index that matches no tab hides every panel, frame and button from 1 on.
void Muestra_Menu(Tira_Menu& t, int Indice)
{
    for (std::size_t i = 1; i < t.lblMenu.size(); ++i) {
        const bool elegida = static_cast<int>(i) == Indice;
        t.lblMenu[i].seleccionada = elegida;
        if (elegida) {
            t.lblMenu.back().height = t.lblMenu[0].height;
            t.pctMenu[i].alFrente = true;
        }
        t.pctMenu[i].visible = elegida;
    }
    for (std::size_t j = 1; j < t.lblFrame.size(); ++j) {
        // A frame needs both the chosen tab and its permission; its background follows it.
        const bool muestra = t.lblFrame[j].tag.toInt() == Indice && t.Marcos_Visibles[j];
        t.lblFrame[j].visible = muestra;
        t.lblFondo[j].visible = muestra;
        t.lblFrame[j].alFrente = muestra;
        t.lblFondo[j].alFrente = muestra;
        for (std::size_t k = 1; k < t.pctBoton.size(); ++k) {
            Elemento_Tira& b = t.pctBoton[k];
            if (mdDiseno::Devuelve_Campo(b.tag, 1).toInt() != static_cast<int>(j))
                continue;
            b.alFrente = muestra;
            // Without `flag`, choosing a tab would reveal buttons the seller has no right to.
            b.visible = muestra && b.flag;
        }
    }
}

} // namespace Principal
