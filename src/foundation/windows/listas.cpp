/*
 * Fills, searches and trims list and combo boxes, and supplies a combo box that postpones reading
 * its entries. Both fills take their values from one recordset reader, which drops the empty ones.
 * In the postponed combo box, setting a reader empties the list and marks it unread; the next
 * opening runs that reader once, and later openings reuse the result.
 */
#include "foundation/windows/listas.h"

#include <QComboBox>
#include <QListWidget>
#include <QStringListModel>

#include "platform/database.h"

namespace Basico {

namespace {

QStringList valoresNoVacios(platform::Recordset& registros, const QString& campo)
{
    QStringList valores;
    if (registros.recordCount() > 0)
        registros.moveFirst();
    for (; !registros.eof(); registros.moveNext()) {
        const QString valor = registros.text(campo);
        if (!valor.isEmpty())
            valores << valor;
    }
    return valores;
}

} // namespace

void Selecciona_En_Lista(QListWidget* lista, const QString& texto)
{
    if (!lista)
        return;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->text() == texto) {
            lista->setCurrentRow(i);
            return;
        }
    }
}

void Selecciona_En_Lista(QComboBox* lista, const QString& texto)
{
    if (!lista)
        return;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->itemText(i) == texto) {
            lista->setCurrentIndex(i);
            return;
        }
    }
}

void Quita_De_Lista(QListWidget* lista, int indice)
{
    if (!lista || indice < 0 || indice >= lista->count())
        return;
    // takeItem hands the item over to the caller, so it must be deleted here or it would leak.
    delete lista->takeItem(indice);
    lista->setCurrentRow(-1);
}

void Quita_De_Lista(QComboBox* lista, int indice)
{
    if (!lista || indice < 0 || indice >= lista->count())
        return;
    lista->removeItem(indice);
    lista->setCurrentIndex(-1);
}

void Llena_Lista(platform::Recordset& registros, QListWidget* lista, const QString& campo)
{
    if (!lista)
        return;
    lista->clear();
    lista->addItems(valoresNoVacios(registros, campo));
}

void Llena_Lista(platform::Recordset& registros, QComboBox* lista, const QString& campo)
{
    if (!lista)
        return;
    lista->clear();
    lista->addItems(valoresNoVacios(registros, campo));
    // Qt selects the first entry added to an empty combo box, so the selection is cleared after
    // the fill, not before.
    lista->setCurrentIndex(-1);
}

void Despliega_Combo(QComboBox* combo)
{
    if (combo)
        combo->showPopup();
}

Combo_Al_Desplegar::Combo_Al_Desplegar(QWidget* parent)
    : QComboBox(parent)
{
    // A list of every customer holds only their names: a string list model costs a third of
    // the item model a combo box makes.
    setModel(new QStringListModel(this));
}

void Combo_Al_Desplegar::Fija_Entradas(std::function<QStringList()> lee)
{
    // Taken before clear(), which also empties the edit line of an editable box.
    const QString texto = currentText();
    clear();
    m_lee = std::move(lee);
    m_leidas = false;
    if (isEditable())
        setEditText(texto);
}

void Combo_Al_Desplegar::showPopup()
{
    if (!m_leidas && m_lee) {
        // Set before m_lee runs, so that an opening during the read does not start a second one.
        m_leidas = true;
        const QString texto = currentText();
        // setStringList replaces the whole list, so it serves only while there are no rows;
        // entries added meanwhile are kept and the new ones go after them.
        if (auto* lista = qobject_cast<QStringListModel*>(model()); lista && lista->rowCount() == 0)
            lista->setStringList(m_lee());   // in one go: no signal per entry
        else
            addItems(m_lee());
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(texto);
    }
    QComboBox::showPopup();
}

} // namespace Basico
