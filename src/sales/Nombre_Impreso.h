#pragma once
#include <QString>

namespace Universal {

// A printed document's name, as its PDF file is proposed: the kind in words, the series and
// the number ("Factura A-12", "Albarán 7"); an unknown type code stands for itself.
QString Nombre_Impreso(const QString& Nombre_Form, const QString& Serie, qint32 Numero);

} // namespace Universal
