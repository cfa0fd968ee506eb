#pragma once
#include <QString>

#include "documents/Guion.h"

namespace Guion {

// Prints a document from the layout script `Archivo` of the data folder on the program's
// printer (after platform::beforePrint), one pass of the script per page; with a paper-change
// value above 0 ("ConfImp<type>.np") every page is a job of its own followed by the message
// "Existe más de una página. Ajuste el papel para continuar.". A script that cannot be used
// prints nothing and is told in a message: false.
bool Imprime_Guion(const QString& Archivo, Datos_Guion& d);

} // namespace Guion
