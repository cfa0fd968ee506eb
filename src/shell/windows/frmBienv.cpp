#include "shell/windows/frmBienv.h"

#include "shell/Bienv.h"
#include "shell/Inicio.h"
#include "shell/windows/frmAcceso.h"

void frmBienv::Arranca()
{
    Bienv::Lanza_Arranque();
    Abre_Acceso();
}

void frmBienv::Abre_Acceso()
{
    // Every database is checked (and offered for restore) before the login reads it.
    Bienv::Prepara_Bases(Principal::Entorno().otraInstancia);
    frmAcceso::Entrar();
}
