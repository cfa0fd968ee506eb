#include "workshop/Agenda.h"

#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "platform/clock.h"

namespace Agenda {

void Actualiza_Agenda()
{
    const int actual = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(Basico::Primer_Ano_Bases(), actual)) {
        Basico::Actualizacion base(Basico::Nombre_Base_Ano(a));
        base.crea(Esquema::Ano_Actual(), QStringLiteral("Cita"));
        Basico::Cede();
    }
}

} // namespace Agenda
