#pragma once
#include <QString>

#include "shell/claves_fichero.h"

// The program password, asked at start when "pass.int" exists (frmPassword sets it,
// frmPidePassword asks it). The file keeps its salted hash.
namespace Password {

// The older scrambled form of "pass.int": every character moved up by a fixed shift, then the
// text reversed. Only read, to accept such a file once before it is rewritten as a hash.
// The shift is the first line of "Clave_Pass.ini" when present (1 to 100), else 3.
QString Codifica(const QString& texto);
QString DeCodifica(const QString& texto);

// Whether a program password is set ("pass.int" exists in the data folder).
bool Existe_Password();

// Checks a typed password against "pass.int" (exact, letter case counts).
ClavesFichero::Estado Comprueba_Password(const QString& texto);

// Stores the program password; the empty password removes it. False when the file could not
// be written or removed.
bool Graba_Password(const QString& texto);

} // namespace Password
