#include "shell/windows/frmBienv.h"

#include "shell/Bienv.h"
#include "shell/windows/frmAcceso.h"

void frmBienv::Arranca()
{
    Bienv::Lanza_Arranque();
    Abre_Acceso();
}

void frmBienv::Abre_Acceso()
{
    Bienv::Restaura_Ventas();
    frmAcceso::Entrar();
}
