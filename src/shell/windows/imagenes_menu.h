#pragma once
#include <QPixmap>

namespace Principal {

// The pictures of the large-button menu, 57 x 78 pixels: a coloured tile with an icon and the
// words of its index (Textos_Imagenes); the pressed one darker and sunk by a pixel.
QPixmap Imagen_Boton(int indice, bool pulsada = false);
// The exit picture of the strip.
QPixmap Imagen_Salir(QSize tamano);

} // namespace Principal
