#pragma once
#include <QString>

// The system's and the database engine's error causes in Spanish words, for messages the user
// reads (the C library's and SQLite's own texts are English).
namespace platform {

// The cause of an errno value ("no existe el fichero o el dispositivo").
QString systemErrorText(int err);
// The cause of an SQLite result code, primary or extended ("el archivo no es una base de datos").
QString engineErrorText(int code);
// An SQLite error message in Spanish: the forms that name a table or column keep the name, the
// rest give the cause of `code`.
QString engineMessageText(int code, const QString& message);

} // namespace platform
