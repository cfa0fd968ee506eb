#pragma once
#include <QPixmap>

class QLabel;

namespace Principal {

// The pictures of the menus, compiled in from resources/menu (drawn by tools/dibuja_imagenes):
// ":/vendaro/menu/<nombre>.png", a null picture when there is none of that name.
QPixmap Imagen_Menu(const QString& nombre);
// The name of the large-button picture `indice` ("07"); 57 x 78 pixels, icon and words.
QString Nombre_Imagen_Boton(int indice);
// Puts picture `nombre` on the label; without it, `texto` framed in its place.
void Pon_Imagen(QLabel* label, const QString& nombre, const QString& texto);
// A large button's picture, darker and sunk by a pixel while pressed; without it, its words.
// The words are its tip too.
void Pon_Imagen_Boton(QLabel* boton, int indice, bool pulsada = false);

} // namespace Principal
