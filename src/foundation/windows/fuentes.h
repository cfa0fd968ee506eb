#pragma once
#include "foundation/Registro_Fuente.h"

class QComboBox;
class QWidget;

namespace Basico {

// Lets the user pick a font in the font dialog, preset with `Fuente`: the chosen font when the
// dialog is accepted, else `Fuente` unchanged.
Registro_Fuente Elige_Fuente(const Registro_Fuente& Fuente, QWidget* parent = nullptr);

// Selects the entry equal to the text (case counts; the last one when several are equal).
// With no equal entry the selection is left as it was.
void Selecciona_Fuente_En_Lista(QComboBox* Lista, const QString& Texto);

// Adds every installed font family at the end of the list (not emptied first).
void Agrega_Fuentes(QComboBox* Lista);

} // namespace Basico
