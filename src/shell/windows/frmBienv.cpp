#include "shell/windows/frmBienv.h"

#include "foundation/bases.h"
#include "shell/Bienv.h"
#include "shell/windows/frmAcceso.h"

void frmBienv::Arranca()
{
    Bienv::Lanza_Arranque();
    Abre_Acceso();
}

void frmBienv::Abre_Acceso()
{
    // A copy that could not be brought back is not replaced by an empty database.
    if (Bienv::Restaura_Ventas())
        Basico::Prepara_Instalacion();
    frmAcceso::Entrar();
}
