#pragma once
#include <QString>

// The notes pad "libreta.txt" of the data folder: the whole text as one quoted item. A double
// quote inside the text is written doubled, so that any text reads back exactly; line breaks
// are CR LF in the file. A text the code page cannot hold is written as UTF-8 with its mark.
namespace Libreta {

// The notes ("" when the file is missing or unreadable); line breaks as '\n'.
QString Lee_Notas();
// Rewrites the file with the text. False when it could not be written.
bool Graba_Notas(const QString& texto);

} // namespace Libreta
