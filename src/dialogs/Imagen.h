#pragma once
#include <QSize>

// Fitting a picture into a box (the picture viewer frmImagen and the chooser's preview).
namespace Imagen {

// The ratio that fits the picture in the box keeping its proportions: the smaller of the
// width and height ratios (the width ratio on a tie); pictures smaller than the box grow.
// 0 for an empty picture.
float Razon_Ajuste(const QSize& caja, const QSize& imagen);

// The picture's size once fitted.
QSize Tamano_Ajustado(const QSize& caja, const QSize& imagen);

} // namespace Imagen
