#pragma once
#include <QString>

#include "shell/claves_fichero.h"

// The administrator password ("Administrador.ini" of the data folder keeps its salted hash).
namespace Administrador {

// Whether an administrator password is set (the file exists).
bool Existe_Password();

// Checks a typed password (exact, letter case counts). A password still kept in plain text is
// accepted once and rewritten as its hash.
ClavesFichero::Estado Comprueba_Password(const QString& texto);

// Stores the administrator password; the empty password removes it. False when the file could
// not be written or removed.
bool Graba_Password(const QString& texto);

} // namespace Administrador
