#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Files, the data folder and text files as the system keeps them.
// Names may use '\' as written by the system; every function here accepts them.
namespace platform {

// The program folder: the folder of the running program, which is the data folder.
// Without a final '/'.
QString programFolder();
// Test seam: point the program folder at another folder (empty gives the real one back).
void setProgramFolder(const QString& folder);

// A name as the system writes it ("imagenes\clientes\a.jpg") with '/' separators.
QString nativeName(const QString& name);

// The existing file or folder that matches `path` regardless of letter case, component by
// component ("IniCierres.Ini" finds "IniCierres.ini"). When nothing matches, the path as given
// (with '/' separators) is returned, so that it can be created.
QString resolveCase(const QString& path);

// True when a normal (not hidden) file exists at `path`, regardless of letter case.
bool fileExists(const QString& path);
bool folderExists(const QString& path);

// Text files of the system: Windows-1252, lines ended by CR LF. Reading accepts LF too.
// readLines gives nullopt when the file cannot be read.
std::optional<QStringList> readLines(const QString& path);
// Writes every line followed by CR LF (the file is replaced whole: written beside and renamed).
bool writeLines(const QString& path, const QStringList& lines);
// Adds lines at the end of the file, creating it when missing.
bool appendLines(const QString& path, const QStringList& lines);
// First line of a text file, or nullopt when missing or unreadable.
std::optional<QString> readFirstLine(const QString& path);

// Windows-1252 encoding of a text (characters outside it become '?').
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// The leading number of a text, as the system reads settings lines and stored texts:
// blanks skipped, optional sign, digits, a point as decimal separator, optional exponent.
// "1abc" is 1, "" and "abc" are 0.
double textValue(const QString& text);

// A number as written on its own line of a settings file: a blank (or the sign) in front,
// a blank after: 1 -> " 1 ", -2.5 -> "-2.5 ".
QString settingsNumber(double value);

} // namespace platform
