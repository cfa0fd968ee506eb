#pragma once
#include <QString>
#include <vector>

// The notes pad "libreta.txt" of the data folder: the whole text as one quoted item. A double
// quote inside the text is written doubled, so that any text reads back exactly; line breaks
// are CR LF in the file. A text the code page cannot hold is written as UTF-8 with its mark.
namespace Libreta {

// The notes ("" when the file is missing or unreadable); line breaks as '\n'.
QString Lee_Notas();
// Rewrites the file with the text. False when it could not be written.
bool Graba_Notas(const QString& texto);

// The notes as the pad shows them: a line longer than kLargoVista is cut into pieces of that
// length (a character of two halves kept whole), each piece but its last marked as going on in
// the next; Une_Vista puts the pieces back together.
constexpr int kLargoVista = 1000;
struct Linea_Vista {
    QString texto;
    bool sigue = false;
};
std::vector<Linea_Vista> Vista_Notas(const QString& texto);
QString Une_Vista(const std::vector<Linea_Vista>& lineas);

} // namespace Libreta
