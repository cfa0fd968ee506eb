#pragma once

// Fast bar-code entry: a scanned article goes into the document at once. The setting is the
// one line of "Cursor.ini" in the data folder ("1" on, "0" off).
namespace Cursor {

// The mode in force, read by the editor's code box at every Enter.
bool& boRapidoPermanente();
// Reads the mode: on when the file's line is a number other than 0; off when the file is
// missing, empty or holds no number.
void CursorRapido();
// Writes the mode and reads it again. False when the file could not be written (the stored
// mode stays in force).
bool Graba_Modo(bool Automatico);

} // namespace Cursor
