#pragma once
#include <QString>
#include <optional>

// Commands of the main window that open no window of their own.
namespace Principal {

// `Cadena` without its points, the other characters in order ("1.234.567" gives "1234567").
QString Elimina(const QString& Cadena);

// Starts the import tool "Rorozuz.exe" of the program folder on this data folder (--datos), not
// waited for; tells the user when it is not there.
void Ejecuta_Rorozuz();

// Opens the user manual "Manual.pdf" of the program folder with the desktop's viewer; warns when
// it is missing or no viewer opens it.
void Abre_Manual();
inline const QString Manual_Ausente = QStringLiteral(
    "Este programa no tiene instalado un manual de ayuda (Manual.pdf en la carpeta del programa).\r\n"
    "Encontrará consejos de uso en Ayuda > Consejos.");
inline const QString Manual_Sin_Visor =
    QStringLiteral("Es preciso instalar un visor de PDF para poder consultar el manual");

// Starts the remote-posts program "Une.exe" of the program folder (working in the data folder),
// else the synchroniser settings "sincroniza\ConfSinc.exe" (in the program folder), else tells
// the user whom to ask.
void Puestos_Remotos();

// True when the remote sender "sTransmite.exe" is in the program folder; otherwise the user is
// told whom to contact.
bool Comprueba_Transmisor();

// True when the outside copy program "Copia.exe" is in the program folder.
bool Hay_Programa_Copias();
// Without the copy program the backup and restore entries say how to do it by hand: close the
// program and copy the data folder (its path shown), or copy a saved folder back in its place.
QString Texto_Copia_Manual();
QString Texto_Restauracion_Manual();
void Explica_Copia_Manual();
void Explica_Restauracion_Manual();

// The backup request to the outside copy program: "CopSec.ini" of the data folder names the
// data folder as source and "Vendaro" inside `carpeta` as destination, then "Copia.exe" of the
// program folder starts in the data folder, not waited for. Without a folder (the chooser was
// cancelled) nothing happens; a request that cannot be written is told and starts nothing, and
// so is a folder inside the data folder (the copy would copy itself).
void Copia_Seguridad(const std::optional<QString>& carpeta);

// The restore request: `carpeta` is the source and the data folder the destination. A folder
// that does not hold the shop's "Ventas.mdb" (a copy of a data folder), or is the data folder
// itself or inside it, is refused with a message.
void Restaura_Copia(const std::optional<QString>& carpeta);

} // namespace Principal
