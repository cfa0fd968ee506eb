#pragma once
#include <QString>
#include <functional>

// A password kept in a settings file of the data folder (first line): its salted hash.
// A value still in the file's older form is accepted once and rewritten as the hash.
namespace ClavesFichero {

enum class Estado { Valida, No_Valida, Ilegible };

// Whether the file exists (a password is set).
bool Existe(const QString& nombre);

// Checks `tecleada` against the first line of the file `nombre` (a missing line reads as the
// empty password). `antigua` gives the plain password of a value in the older form.
Estado Comprueba(const QString& nombre, const QString& tecleada,
                 const std::function<QString(const QString&)>& antigua);

// Stores the hash of `password` as the file's one line; the empty password deletes the file.
// False when the file could not be written or deleted.
bool Graba(const QString& nombre, const QString& password);

} // namespace ClavesFichero
