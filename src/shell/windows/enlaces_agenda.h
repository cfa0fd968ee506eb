#pragma once

namespace Principal {

// The appointment book: its start-up hooks and the windows of other areas it opens (desk
// documents and their search, the till's ticket finder, receipts).
void Instala_Enlaces_Agenda();

} // namespace Principal
