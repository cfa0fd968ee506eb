#include "shell/windows/EnlacesPrincipal.h"

#include <QApplication>
#include <QPointer>

#include "shell/Acceso.h"
#include "shell/Actualiza.h"
#include "shell/Inicio.h"
#include "shell/windows/MDIPrinc.h"

namespace Principal {

namespace {

QPointer<MDIPrinc> g_principal;

// The schema upgrade at start, under the busy pointer.
void Actualiza_Esquema()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Actualiza();
    QApplication::restoreOverrideCursor();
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
