#include "shell/windows/EnlacesPrincipal.h"

#include <QApplication>
#include <QPointer>

#include "foundation/actualiza.h"
#include "foundation/SQL.h"
#include "foundation/actualizacion.h"
#include "platform/messages.h"
#include "platform/windows/progress.h"
#include "sales/Cobros_Aviso.h"
#include "sales/Cobros_Registro.h"
#include "shell/Acceso.h"
#include "shell/Bienv.h"
#include "shell/Actualiza.h"
#include "shell/Inicio.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/copia_fondo.h"
#include "shell/windows/escritorio.h"

namespace Principal {

namespace {

QPointer<MDIPrinc> g_principal;

// The schema upgrade at start, under the busy pointer and, when it lasts, a progress bar.
void Actualiza_Esquema()
{
    // What an earlier start had to tell and ended before it did.
    Cobros_Registro::Muestra_Aviso_Pendiente();
    {
        platform::ProgressBar barra(QStringLiteral("Actualizando las bases de datos..."));
        int pasos = 0;
        // (a step that knows its size shows how far it got, to its end; inside a write, painted
        // alone)
        Basico::Avance_Actualizacion avance([&] { barra.step(++pasos, 0); }, [&](int hechos, int total) { barra.step(hechos, total); },
                                            [&](int hechos, int total) { barra.paint(hechos, total); });
        barra.step(0, 0);
        Actualiza();
    }
    // Documents a till not upgraded yet changed since: taken as stored, the user told which.
    if (const QString cambiados = Cobros_Registro::Toma_Cambiados(); !cambiados.isEmpty())
        platform::aviso(cambiados);
    Cobros_Registro::Olvida_Aviso();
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
    Muestra_Maximizada(ventana);
    // A start-up script statement stopped or refused is told once the program is up.
    SQL::Muestra_Aviso_Auto();
    // The databases that changed are checked and copied while the seller works.
    if (Bienv::Toma_Copia_Pendiente())
        Copia_Bases_En_Fondo();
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
