/*
 * Fills the hook tables of the appointment book and of the start with functions that open windows
 * of other areas. It must run before those hooks are called; running it again assigns the same
 * functions. The main area is asked for when a hook runs, not when it is installed.
 */
#include "shell/windows/enlaces_agenda.h"

#include "cash/windows/frmLocRecs.h"
#include "cash/windows/frmRec.h"
#include "documents/Universal.h"
#include "documents/windows/frmLoc.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/windows/formularios.h"
#include "pos/windows/frmLocTactil.h"
#include "shell/Activacion.h"
#include "workshop/Agenda.h"
#include "workshop/Agenda_Acciones.h"
#include "workshop/windows/frmAgenda.h"

namespace Principal {

void Instala_Enlaces_Agenda()
{
    Agenda::Ganchos_Agenda& g = Agenda::Ganchos();
    g.Nuevo_Documento = [](const QString& tipo, int corrector, const QString& titulo, const QString& cliente) {
        Universal::Apertura a;
        a.Nombre_Form = tipo;
        a.Corrector = corrector;
        a.Titulo = titulo;
        // When the document does not open, the customer must not be written into an editor that is
        // already there.
        if (!Universal::Abre(a))
            return;
        if (frmUniversal* w = frmUniversal::Instancia())
            w->Pon_Cliente(cliente);
    };
    g.Localiza_Documentos = [](const QString& tipo, int corrector, const QString& futuro, const QString& titulo,
                               const QString& cliente) {
        frmLoc* w = frmLoc::Entrar(tipo, corrector, futuro, titulo, Basico::areaPrincipal());
        if (!w)
            return;
        w->Pon_Cliente(cliente);
        // The customer goes in first, so the search uses it. Without one the window opens and
        // waits for the user to search.
        if (!cliente.isEmpty())
            w->Localizar();
        w->setFocus();
    };
    g.Localiza_Tickets_Tactil = [] { frmLocTactil::Entra_Localiza_Tickets(); };
    g.Nuevo_Recibo = [](const QString& cliente) {
        if (frmRec* w = frmRec::Abre(Basico::areaPrincipal()))
            w->Pon_Pagador(cliente);
    };
    g.Localiza_Recibos = [] { frmLocRecs::Entrar(Basico::areaPrincipal()); };
    Ganchos().Inicia_Agenda = [] { return Agenda::Inicia_Agenda(); };
    Ganchos().Entra_Agenda = [] { frmAgenda::Entrar(Basico::areaPrincipal()); };
}

} // namespace Principal
