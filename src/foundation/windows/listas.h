#pragma once
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <functional>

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

// A combo box whose entries are read when its list opens, so that a list of every customer is
// read and held only once someone opens it, as plain texts (a QStringListModel: entries carry
// no icon or data of their own).
class Combo_Al_Desplegar : public QComboBox {
public:
    explicit Combo_Al_Desplegar(QWidget* parent = nullptr);
    // The entries from now on: those held are dropped (the typed text stays) and `lee` gives them
    // at the next opening.
    void Fija_Entradas(std::function<QStringList()> lee);
    void showPopup() override;

private:
    std::function<QStringList()> m_lee;
    bool m_leidas = true;
};

} // namespace Basico
