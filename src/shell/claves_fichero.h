#pragma once
#include <QString>
#include <functional>

// A password kept in a settings file of the data folder (first line): its salted hash.
// A value still in the file's older form is accepted once and rewritten as the hash.
namespace ClavesFichero {

// Danada: the file holds no password the program could have written (a hash cut or garbled,
// control characters); the user was told and no password is taken from it.
enum class Estado { Valida, No_Valida, Ilegible, Danada };

// Whether the file exists (a password is set).
bool Existe(const QString& nombre);

// Checks `tecleada` against the first line of the file `nombre` (a missing line reads as the
// empty password). `antigua` gives the plain password of a value in the older form. A file
// found sound leaves its safety copy in the till's own folder ("<nombre>.copia"); a damaged one
// is told by name ("El archivo pass.int está dañado...") and the copy, when there is one, is
// offered: after Sí it is put back and the password checked against it.
Estado Comprueba(const QString& nombre, const QString& tecleada,
                 const std::function<QString(const QString&)>& antigua);

// Stores the hash of `password` as the file's one line; the empty password deletes the file.
// False when the file could not be written or deleted.
bool Graba(const QString& nombre, const QString& password);

} // namespace ClavesFichero
