#pragma once
#include <QString>

class QComboBox;
class QListWidget;

namespace platform {
class Recordset;
}

// Procedures on the entries of list and combo boxes (entries counted from 0).
namespace Basico {

// Selects the first entry equal to the text (case counts); with none the selection stays.
void Selecciona_En_Lista(QListWidget* lista, const QString& texto);
void Selecciona_En_Lista(QComboBox* lista, const QString& texto);

// Removes the entry at `indice`, leaving no entry selected; an index of no entry removes nothing.
void Quita_De_Lista(QListWidget* lista, int indice);
void Quita_De_Lista(QComboBox* lista, int indice);

// Empties the control and adds the non-empty values of `campo` of every record, from the first;
// the recordset is left at its end.
void Llena_Lista(platform::Recordset& registros, QListWidget* lista, const QString& campo);
void Llena_Lista(platform::Recordset& registros, QComboBox* lista, const QString& campo);

// Opens the combo box's drop-down list.
void Despliega_Combo(QComboBox* combo);

} // namespace Basico
