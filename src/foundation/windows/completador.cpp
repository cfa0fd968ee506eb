#include "foundation/windows/completador.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

#include "foundation/completado.h"

namespace Basico {

void Completa_Al_Teclear(QComboBox* caja, std::function<QStringList(const QString&)> valores)
{
    if (!caja->lineEdit())
        return;
    auto* modelo = new QStringListModel(caja);
    auto* completador = new QCompleter(modelo, caja);
    // The values come filtered by the database's own comparison (accents ignored), so the
    // completer shows them as they are.
    completador->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completador->setCaseSensitivity(Qt::CaseInsensitive);
    completador->setMaxVisibleItems(12);
    caja->setCompleter(completador);
    QObject::connect(caja->lineEdit(), &QLineEdit::textEdited, completador,
                     [modelo, completador, valores = std::move(valores)](const QString& texto) {
                         const QStringList lista = valores(texto);
                         modelo->setStringList(lista);
                         if (lista.isEmpty())
                             completador->popup()->hide();
                         else
                             completador->complete();
                     });
}

void Completa_Conceptos_Articulos(QComboBox* caja)
{
    Completa_Al_Teclear(caja, [](const QString& texto) {
        return Empiezan_Por(QStringLiteral("Arts"), QStringLiteral("Concepto"), texto);
    });
}

void Completa_Codigos_Articulos(QComboBox* caja)
{
    Completa_Al_Teclear(caja, [](const QString& texto) {
        return Empiezan_Por(QStringLiteral("Arts"), QStringLiteral("CBarras"), texto);
    });
}

} // namespace Basico
