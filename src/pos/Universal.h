#pragma once
#include <QString>
#include <QStringList>

// The text writers every plain-text printout ends in: to a port (or a device or data file) and,
// in the windows library, to a printer of the system.
namespace Universal {

// The printed lines of a printout: CR ends a line, LF is dropped, the last character ends the
// last line; each line starts with the margin's blanks. An empty text gives no line.
QStringList Lineas_Impresion(const QString& Cadena, int Margen);

// Writes the printout to a port: the start of the default series in front
// (ConfTicket::Inicio_Impresion: its start sequence and the Windows-1252 code page), then every
// line at the margin of `Serie` followed by CR LF, in Windows-1252. `Cadena` then holds the
// start and the text; `Puerto` its port name (cut at the first blank). False with `error` set
// when the port could not be written.
bool Imprime_LPT1(QString& Cadena, QString& Puerto, const QString& Serie, QString* error = nullptr);

} // namespace Universal
