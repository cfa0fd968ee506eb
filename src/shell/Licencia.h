#pragma once
#include <QString>

// The licence agreement "Licencia.txt" of the data folder, else the one shipped in the program
// folder (never written).
namespace Licencia {

// The text shown: every item of the file on a line of its own after a line break, so the text
// begins with an empty line. "" when the file is missing or unreadable.
QString Texto_Licencia();

} // namespace Licencia
