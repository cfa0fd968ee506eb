#include "shell/windows/EnlacesPrincipal.h"

#include <QCoreApplication>
#include <QPointer>

#include "shell/Acceso.h"
#include "shell/Inicio.h"
#include "shell/windows/MDIPrinc.h"

namespace Principal {

namespace {

QPointer<MDIPrinc> g_principal;

// The schema upgrade at start. Its driver (Principal::Actualiza) is not in the tree yet:
// connect it here.
void Actualiza_Esquema()
{
}

bool Muestra_Principal()
{
    auto* ventana = new MDIPrinc;
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    g_principal = ventana;
    if (!ventana->MDIForm_Load()) {
        delete ventana;
        return false;
    }
    ventana->show();
    return true;
}

} // namespace

void Conecta_Enlaces()
{
    auto& enlaces = Acceso::Enlaces();
    enlaces.Conecta_Servidor = [] { Conecta_Servidor(); };
    enlaces.Actualiza = [] { Actualiza_Esquema(); };
    enlaces.Muestra_Principal = [] { return Muestra_Principal(); };
    enlaces.Muestra_Opciones = [] {
        if (g_principal)
            g_principal->Muestra_Opciones();
    };
    enlaces.Termina = [] { QCoreApplication::exit(0); };
}

MDIPrinc* Ventana_Principal()
{
    return g_principal;
}

} // namespace Principal
