#pragma once

// The appointment book: table Cita of every yearly database.
namespace Agenda {

// Creates the table Cita, when missing, in every yearly database from the first data year
// (Primer_Ano_Bases) to the current year.
void Actualiza_Agenda();

} // namespace Agenda
