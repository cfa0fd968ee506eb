#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;

namespace Basico {

// Completes an editable combo box as the user types: each edit asks `valores` for the few values
// that begin with the text (Basico::Empiezan_Por) and offers them in a pop-up list. Nothing is
// read before the first key, and the box's own list is left as it is. A click outside the open
// list closes it and reaches what it was on (a box clicked takes the focus).
void Completa_Al_Teclear(QComboBox* caja, std::function<QStringList(const QString&)> valores);
// The article pick lists: concepts and bar codes of "Ventas.mdb" as typed.
void Completa_Conceptos_Articulos(QComboBox* caja);
void Completa_Codigos_Articulos(QComboBox* caja);

} // namespace Basico
