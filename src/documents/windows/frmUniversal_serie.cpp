// The desk editor printing saved documents one after another (printing in series).
#include "documents/windows/frmUniversal.h"

bool frmUniversal::Imprime_En_Serie(Universal::Apertura a)
{
    a.Sin_Pregunta = true;
    if (!Abre(a))
        return false;
    frmUniversal* w = Instancia();
    if (!w)
        return false;
    Universal::Estado().boPreguntaCierre = false;
    if (a.Nombre_Form == QLatin1String("Ticket"))
        return Universal::Imprimir_Ticket(w->Documento_Para_Ticket(), true);
    w->Imprime_Pagina();
    return true;
}
