/*
 * Fills the shared Universal::Dispositivos() table with forwarding lambdas, so that document code
 * reaches the pos functions for display, drawer, scale and external codes through hooks. It has to
 * run before document code calls one of them.
 */
#include "shell/dispositivos_documentos.h"

#include "documents/Lineas.h"
#include "pos/CBarExt.h"
#include "pos/ConfTicket.h"

namespace Principal {

void Instala_Dispositivos_Lineas()
{
    // Held by reference: the assignments below must reach the shared table, not a copy of it.
    Universal::Dispositivos_Lineas& d = Universal::Dispositivos();
    d.Imprime_Visor = [](const QString& texto, bool derecha) { return ConfTicket::Imprime_Visor(texto, derecha); };
    d.Imprime_Visor_Serie = [](const QString& serie, const QString& texto) {
        return ConfTicket::Imprime_Visor_Serie(serie, texto);
    };
    d.Lee_Balanza = [] { return CBarExt::Lee_Balanza(); };
    d.Activo_Otro_Codigo = [] { return CBarExt::Activo_Otro_Codigo(); };
    d.Es_Codigo_Externo = [](const QString& codigo) { return CBarExt::Es_Codigo_Externo(codigo); };
    d.Concepto_Externo = [](const QString& codigo) { return CBarExt::Devuelve_Concepto(codigo); };
    d.Importe_Externo = [](const QString& codigo) { return double(CBarExt::Devuelve_Importe(codigo)); };
    d.Abre_Cajon = [](const QString& serie, bool registra, bool fuerza) {
        return ConfTicket::Abre_Cajon(serie, registra, fuerza);
    };
}

} // namespace Principal
