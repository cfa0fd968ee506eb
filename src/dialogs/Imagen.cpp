/*
 * Works out fitted picture sizes: 400x200 in a 100x100 box has ratios 0.25 and 0.5, takes 0.25 and
 * gives 100x50, fractions of a pixel cut off.
 */
#include "dialogs/Imagen.h"

namespace Imagen {

float Razon_Ajuste(const QSize& caja, const QSize& imagen)
{
    if (imagen.width() <= 0 || imagen.height() <= 0)
        return 0;
    const float ancho = float(caja.width()) / float(imagen.width());
    const float alto = float(caja.height()) / float(imagen.height());
    return alto < ancho ? alto : ancho;
}

QSize Tamano_Ajustado(const QSize& caja, const QSize& imagen)
{
    const float r = Razon_Ajuste(caja, imagen);
    return QSize(int(imagen.width() * r), int(imagen.height() * r));
}

} // namespace Imagen
