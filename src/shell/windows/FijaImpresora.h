#pragma once
#include <QStringList>

// The print target of the main window made the program's current printer.
namespace Principal {

// Fills the target list from the installed printers and selects the current printer.
void Carga_Impresoras();

// Makes the chosen target the current printer; every print step runs it just before it prints
// (platform::beforePrint, once installed). "Vista Previa" and "Generar fichero PDF" take the
// last PDF printer, any other entry the installed printer of that name; when there is no such
// printer the current one stays. A document printed on a PDF printer opens in the desktop's
// viewer; "Generar fichero PDF" on the program's own PDF printer writes the file the user
// names (proposed in the documents folder) and tells where it is.
void Fija_Impresora();
// The same, over the given installed printers.
void Fija_Impresora(const QStringList& instaladas);

// Installs Fija_Impresora as the step every print job runs right before it prints
// (platform::beforePrint), so that printing outside the shell takes the chosen target.
void Instala_Fija_Impresora();

// The page offered when no PDF printer is installed.
QString Direccion_Impresora_PDF();

} // namespace Principal
