#pragma once
#include <QString>
#include <QStringList>

// The promotional program's logic: the maker's pages and where its window goes.
namespace Ruzadurov {

// The maker's products, in the order the buy link looks for them in the program folder.
const QStringList& Productos();

// The remote-assistance page.
QString Pagina_Asistencia();
// The buy page of the first product whose program is in `carpeta` (the program folder when
// empty), or the home page when none is.
QString Pagina_Compra(const QString& carpeta = QString());

} // namespace Ruzadurov
