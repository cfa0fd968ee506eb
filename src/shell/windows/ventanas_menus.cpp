/*
 * Connects the menu-style chooser and the start-up assistant to their callers, and keeps an open
 * assistant's customers up to date.
 */
#include "shell/windows/ventanas_menus.h"

#include "masters/Avisos_Fichas.h"
#include "shell/Activacion.h"
#include "shell/Diseno.h"
#include "shell/windows/frmAsistente.h"
#include "shell/windows/frmDiseno.h"

namespace Principal {

void Instala_Ventanas_Menus()
{
    Diseno::Instala_Elige_Diseno([] { return frmDiseno::Elige_Diseno(); });
    Ganchos().Asistente_Inicio = [] { frmAsistente::Entrar(false); };
    static bool instalado = false;
    // Al_Grabar is a list, so a repeated call would add another refill; the assignments above can
    // be repeated.
    if (instalado)
        return;
    instalado = true;
    Clientes::Al_Grabar().push_back([] {
        if (frmAsistente* asistente = frmAsistente::Abierta(); asistente && frmAsistente::Utilizando)
            asistente->Rellena_Clientes();
    });
}

} // namespace Principal
