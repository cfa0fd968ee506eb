#pragma once
#include <QString>

// Which article codes a Code 39 barcode carries as they are: digits, letters (read back as
// capitals, which the article finds take as the same code), space and "-.$/+%". The labels
// print a code that is not an EAN in Code 39; the card tells when a code typed cannot be.
namespace Arts {

// The characters of `codigo` a Code 39 symbol cannot carry, each once, in the order met; ""
// when it carries them all.
QString Fuera_De_Code39(const QString& codigo);

// What the card shows under such a code: its labels print no barcode, and why; "" for a code
// Code 39 carries.
QString Aviso_Code39(const QString& codigo);

} // namespace Arts
