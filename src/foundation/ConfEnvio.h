#pragma once
#include <QString>

// "Trans_Remota.ini": the user name and send password that the outside sender "sTransmite"
// reads, one a line. The sender reads the password as typed, so it is kept as it was written.
namespace ConfEnvio {

struct Datos_Envio {
    QString Usuario;
    QString Clave;
};

// The stored values; empty when the file is missing or unreadable (a file with one line gives
// the user name only).
Datos_Envio Lee_Trans_Remota();
// Creates or replaces the file with the two lines; false when it could not be written.
bool Graba_Trans_Remota(const Datos_Envio& Datos);
// True when a text can be stored in the file as typed (its characters exist in the file's
// code page and it holds no line break).
bool Se_Puede_Guardar(const QString& Texto);

} // namespace ConfEnvio
