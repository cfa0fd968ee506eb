/*
 * Holds the items and the pick of one popup submenu at a time, and works out where its rows go.
 * Inicia_Submenu comes before the items are added, since list and pick live in one shared object
 * that keeps its content between popups.
 */
#include "shell/Submenu.h"

namespace mdDiseno {

namespace {

struct Lista_Submenu {
    std::vector<Opcion_Submenu> opciones;
    int seleccion = -1;
};

Lista_Submenu& listaSubmenu()
{
    static Lista_Submenu l;
    return l;
}

} // namespace

void Inicia_Submenu()
{
    listaSubmenu().opciones.clear();
    listaSubmenu().seleccion = -1;
}

void Agrega_Opcion_Submenu(const QString& caption, int codigo)
{
    listaSubmenu().opciones.push_back({caption, codigo});
}

const std::vector<Opcion_Submenu>& Opciones_Submenu()
{
    // Refers to the live list: a later Inicia_Submenu or Agrega_Opcion_Submenu changes it.
    return listaSubmenu().opciones;
}

int Num_Opciones_Submenu()
{
    return int(listaSubmenu().opciones.size());
}

int Seleccion_Submenu()
{
    return listaSubmenu().seleccion;
}

void Fija_Seleccion_Submenu(int codigo)
{
    listaSubmenu().seleccion = codigo;
}

} // namespace mdDiseno

namespace SubM {

QRect Caja_Fila(int i)
{
    // Row 2 starts at 1155 and ends at 2130, 60 twips above row 3.
    return {120, Top_Fila(i), 6855, 975};
}

QRect Texto_Fila(int i)
{
    return {960, Top_Fila(i) + 240, 5895, 375};
}

QRect Icono_Fila(int i)
{
    return {240, Top_Fila(i) + 120, 585, 735};
}

quint32 Color_Fila(int i)
{
    return i % 2 == 1 ? 0xC0C0FF : 0xE0E0E0;
}

} // namespace SubM
