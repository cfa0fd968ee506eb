/*
 * Keeps one list of callbacks for customers and another for suppliers. Callers add theirs through
 * the reference Al_Grabar returns, and Avisa_Grabacion runs them; nothing here removes an entry,
 * so whatever a step captures must outlive it.
 */
#include "masters/Avisos_Fichas.h"

namespace {

void avisaFichasGrabadas(const std::vector<std::function<void()>>& pasos)
{
    // A copy: a step may register another one.
    const auto copia = pasos;
    for (const auto& paso : copia)
        if (paso)
            paso();
}

} // namespace

namespace Clientes {

std::vector<std::function<void()>>& Al_Grabar()
{
    static std::vector<std::function<void()>> pasos;
    return pasos;
}

void Avisa_Grabacion()
{
    avisaFichasGrabadas(Al_Grabar());
}

} // namespace Clientes

namespace Provs {

std::vector<std::function<void()>>& Al_Grabar()
{
    static std::vector<std::function<void()>> pasos;
    return pasos;
}

void Avisa_Grabacion()
{
    avisaFichasGrabadas(Al_Grabar());
}

} // namespace Provs
