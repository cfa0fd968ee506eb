#include "shell/windows/frmBienv.h"

#include "foundation/rutas.h"
#include "platform/files.h"
#include "shell/Acceso.h"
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
    // Without a master database there is nobody to log in: the user was told why.
    if (!Bienv::Prepara_Bases(Principal::Entorno().otraInstancia)
        && !platform::fileExists(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")))) {
        Acceso::Termina_Programa();
        return;
    }
    frmAcceso::Entrar();
}
