#pragma once

namespace Principal {

// Opens today in the table Cierre of the current year's database: when today has no row, adds
// one whose opening cash is the amount of "Cierre.ini" (created with "0" when missing) and
// records it for replication.
void Abre_Caja_Dia();

} // namespace Principal
