// The desk editor printing saved documents one after another (printing in series).
#include "documents/windows/frmUniversal.h"

Serie_Impresion::Paso frmUniversal::Imprime_En_Serie(Universal::Apertura a, QString* error)
{
    using Serie_Impresion::Paso;
    a.Sin_Pregunta = true;
    if (!Abre(a))
        return Paso::Fallido;
    frmUniversal* w = Instancia();
    if (!w)
        return Paso::Fallido;
    Universal::Estado().boPreguntaCierre = false;
    if (a.Nombre_Form == QLatin1String("Ticket"))
        return Universal::Imprimir_Ticket(w->Documento_Para_Ticket(), true, error) ? Paso::Impreso : Paso::Parada;
    w->Imprime_Pagina();
    return Paso::Impreso;
}
