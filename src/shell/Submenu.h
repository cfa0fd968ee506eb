#pragma once
#include <QRect>
#include <QString>
#include <vector>

// The list of a popup submenu of the large-button menu and the popup's layout, in twips.
namespace mdDiseno {

struct Opcion_Submenu {
    QString caption;
    int codigo = 0;
};

// Starts a new list: no items, and no pick (Seleccion_Submenu() is -1).
void Inicia_Submenu();
// Appends an item after the earlier ones.
void Agrega_Opcion_Submenu(const QString& caption, int codigo);
const std::vector<Opcion_Submenu>& Opciones_Submenu();
int Num_Opciones_Submenu();

// The code picked in the last popup; -1 while nothing was picked.
int Seleccion_Submenu();
void Fija_Seleccion_Submenu(int codigo);

} // namespace mdDiseno

// Layout of the popup (frmSubM) for n rows; rows count from 1.
namespace SubM {

constexpr int Ancho_Cliente = 7095;
constexpr int Paso_Fila = 1035;

// Top of row i.
constexpr int Top_Fila(int i)
{
    return 120 + Paso_Fila * (i - 1);
}
// Bottom of the last of n rows, plus the margin below it.
constexpr int Fin_Filas(int n)
{
    return 120 + Paso_Fila * n;
}
// The background panel's height, and the window's outer height (title bar and borders included).
constexpr int Alto_Panel(int n)
{
    return Fin_Filas(n) + 50;
}
constexpr int Alto_Ventana(int n)
{
    return Fin_Filas(n) + 450;
}

// The three parts of row i: its box, its caption and its sheet icon.
QRect Caja_Fila(int i);
QRect Texto_Fila(int i);
QRect Icono_Fila(int i);
// Colours as 0xRRGGBB: light blue for odd rows, light grey for even ones.
quint32 Color_Fila(int i);
constexpr quint32 Color_Fondo = 0xC0C0FF;
constexpr quint32 Color_Panel = 0x8080FF;
constexpr quint32 Color_Texto = 0x0000FF;

} // namespace SubM
