/*
 * Installs one hook for each sales window, passing the ticket's number, year and series on
 * unchanged. It must run before either window calls its hook.
 */
#include "shell/windows/enlaces_ventas.h"

#include "documents/Universal.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/windows/frmTactil.h"

namespace Principal {

void Instala_Enlaces_Ventas()
{
    Tactil::Ganchos().Abre_Clasico = [](qint32 Numero, int Ano, const QString& Serie) {
        Universal::Abre_Ticket(Numero, Ano, Serie);
    };
    Universal::Ganchos().Abre_Tactil = [](qint32 Numero, int Ano, const QString& Serie) {
        frmTactil::Entrar(Numero, Ano, Serie);
    };
}

} // namespace Principal
