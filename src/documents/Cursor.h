#pragma once

// Fast bar-code entry: a scanned article goes into the document at once. The setting is the
// one line of "Cursor.ini" in the data folder ("1" on, "0" off).
namespace Cursor {

// The mode in force: on when the file's line is a number other than 0; off when the file is
// missing, empty or holds no number. Read at each use, so a change applies at once.
bool CursorRapido();
// Writes the mode. False when the file could not be written (the stored mode stays).
bool Graba_Modo(bool Automatico);

} // namespace Cursor
