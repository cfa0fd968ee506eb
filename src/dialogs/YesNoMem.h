#pragma once
#include <QString>

// Remembered answers of the yes/no questions (the window is frmYesNoMem). A question is the
// pair (message, title) exactly as given; "pregs.ini" of the data folder keeps one record of
// three lines per stored answer: message, title, 1 (yes) or 2 (no).
namespace YesNoMem {

// The stored answer (1 yes, 2 no), or 0 when none is stored or the file cannot be read.
int Preguntado(const QString& Mensaje, const QString& Encabezado);
// Appends an answer (the file is created when missing). False when it could not be written.
bool Graba_Respuesta(const QString& Mensaje, const QString& Encabezado, int Valor);
// Forgets every stored answer of the question; the others stay in their order.
void Elimina_Grabacion_Respuesta(const QString& Mensaje, const QString& Encabezado);

} // namespace YesNoMem
