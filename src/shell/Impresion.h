#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Whether invoices print on the ticket printer ("SalidaFact.ini") is kept with the sales settings.
#include "foundation/ajustes_venta.h"

// The print target chosen in the main window ("Imprimir por:") and the main window's print
// settings. The list holds "Vista Previa", "Generar fichero PDF" and then the installed
// printers; Fija_Impresora (shell/windows/FijaImpresora.h) makes the chosen one current.
namespace Principal {

inline const QString Destino_Vista_Previa = QStringLiteral("Vista Previa");
inline const QString Destino_Fichero_PDF = QStringLiteral("Generar fichero PDF");

// The entries of the target list, and the selected one (0 when the list is empty).
QStringList Destinos_Impresion();
int Destino_Seleccionado();
QString Destino_Actual();

// Fills the list with the two virtual targets and the installed printers, in their order, and
// selects the last printer named `actual` (the current printer); "Vista Previa" when none is.
void Llena_Destinos(const QStringList& instaladas, const QString& actual);

// Selects an entry by its position or by its exact text. False, and nothing changed, when
// there is no such entry.
bool Selecciona_Destino(int indice);
bool Selecciona_Destino(const QString& texto);

// Called after every change of the list or of its selection (the main window mirrors them).
void Al_Cambiar_Destino(std::function<void()> aviso);

// The installed printer that serves the entry `indice` whose text is `texto`: for the preview
// and PDF entries (0 and 1) the last printer whose name holds "PDF" in any case; for the others
// the last printer of exactly that name. Empty when none does.
QString Impresora_Para_Destino(int indice, const QString& texto, const QStringList& instaladas);

// Sends the device-mode line of the ticket-printer settings ("ConfImpTicket.ini") to the ticket
// printer's device when that line is not 1; a device that cannot be opened or does not take
// the line is told with a notice. Nothing calls it.
void Inicializa_Impresora();

} // namespace Principal
