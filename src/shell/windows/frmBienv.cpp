#include "shell/windows/frmBienv.h"

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/windows/progress.h"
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
    bool preparadas;
    {
        // The check of what the start writes, under the busy pointer and, when it lasts, a window.
        platform::ProgressBar barra(QStringLiteral("Comprobando las bases de datos..."));
        preparadas = Bienv::Prepara_Bases(Principal::Entorno().otraInstancia, barra.callback());
    }
    if (!preparadas && !platform::fileExists(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")))) {
        Acceso::Termina_Programa();
        return;
    }
    frmAcceso::Entrar();
}
