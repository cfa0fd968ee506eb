#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The promotional program's logic: the maker's pages and where its window goes.
namespace Ruzadurov {

// The maker's products, in the order the buy link looks for them in the program folder.
const QStringList& Productos();

// The maker's web site, ending in "/": the first line of "Ruzadurov.ini" in the program folder
// when it holds an http or https address, otherwise https://www.example.com/.
QString Direccion_Web();

// The remote-assistance page.
QString Pagina_Asistencia();
// The buy page of the first product whose program is in `carpeta` (the program folder when
// empty), or the home page when none is.
QString Pagina_Compra(const QString& carpeta = QString());

// Top-left corner of a window of size `ventana` on a screen of size `pantalla`: centred across,
// at one third of the free height, never above or left of the screen's edge.
QPoint Posicion_Centrada_Alto(const QSize& pantalla, const QSize& ventana);

} // namespace Ruzadurov
