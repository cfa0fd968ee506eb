/*
 * Maps a row number onto the separate payment fields, so that a caller can address the three rows
 * by index.
 */
#include "pos/Tactil_Cobro.h"

namespace cobroTactil {

QString Pagos::FPago(int k) const
{
    switch (k) {
    case 1: return FPago1;
    case 2: return FPago2;
    case 3: return FPago3;
    default: return QString();
    }
}

double Pagos::IPago(int k) const
{
    switch (k) {
    case 1: return IPago1;
    case 2: return IPago2;
    case 3: return IPago3;
    default: return 0;
    }
}

void Pagos::Pon(int k, const QString& metodo, double importe)
{
    switch (k) {
    case 1: FPago1 = metodo; IPago1 = importe; break;
    case 2: FPago2 = metodo; IPago2 = importe; break;
    case 3: FPago3 = metodo; IPago3 = importe; break;
    default: break;
    }
}

// Assigning a fresh object also drops both optional vouchers, so none carries over into the next
// payment.
void Pagos::Limpia()
{
    *this = Pagos();
}

} // namespace cobroTactil
