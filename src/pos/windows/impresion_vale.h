#pragma once

namespace Universal {

// Gives the voucher window its printing (Vales::Instala_Impresion_Vale): the voucher ticket of
// the default series on its port, or on its printer of the system under the series' logo.
// main() calls it once.
void Instala_Impresion_Vale();

} // namespace Universal
