#pragma once
#include <QString>

namespace Universal {

// A text printout on the ticket printer of the default series: through its port when the
// series prints to one, else on its printer of the system. False with the reason when the
// port could not be written.
bool Imprime_Texto_Ticket(const QString& Cadena, QString* error = nullptr);

// Gives the lower areas the ticket printout and the company heading of the ticket settings
// (Basico::Impresora_Ticket); each program's main() calls it once.
void Instala_Impresion_Ticket();

} // namespace Universal
