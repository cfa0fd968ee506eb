/*
 * Edits a list of names held in a table of the database, with one editor window kept in g_editor.
 * Entrar sets the table in Nom_Field, makes sure it exists and loads it; adding and deleting work
 * on that same table through the Cor functions. After an insertion or a confirmed deletion the
 * list is read again from the database, so it shows what is stored and not what the window
 * assumes.
 */
#include "dialogs/windows/frmCor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/Cor.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"

namespace {

// A QPointer turns null by itself when the window is deleted, which happens on closing because of
// WA_DeleteOnClose. A plain pointer would be left dangling.
QPointer<frmCor> g_editor;

void sinBase()
{
    platform::aviso(QStringLiteral("No se pudo acceder a la base de datos Ventas.mdb."));
}

} // namespace

frmCor::frmCor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCor"));
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Añadir"), QStyle::SP_FileDialogNewFolder);
    butEliminar = Basico::botonImagen(this, QStringLiteral("butEliminar"), QStringLiteral("Eliminar"), QStyle::SP_TrashIcon);
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));

    auto* botones = new QHBoxLayout;
    botones->addWidget(Command1);
    botones->addWidget(butEliminar);
    botones->addStretch();
    botones->addWidget(Command7);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Text1);
    todo->addWidget(List, 1);
    todo->addLayout(botones);
    resize(360, 400);

    // Names keep what was typed (an apostrophe is a valid part of a name).
    Basico::resaltaAlEnfocar(Text1, false);
    Basico::resaltaAlEnfocar(List, false);
    // Enter in the box and the add button share one slot, so both give the same messages.
    connect(Text1, &QLineEdit::returnPressed, this, &frmCor::Inserta_Nombre);
    connect(Command1, &QPushButton::clicked, this, &frmCor::Inserta_Nombre);
    connect(butEliminar, &QPushButton::clicked, this, &frmCor::Elimina);
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

// The list is emptied even when the names cannot be read, so old entries do not remain beside the
// error message.
void frmCor::Rellena_Lista()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto nombres = Cor::Nombres(Nom_Field);
    List->clear();
    if (nombres)
        List->addItems(*nombres);
    // Restored before the message, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!nombres)
        sinBase();
}

// The box is cleared only after a successful insertion; in the other cases the text stays so that
// it can be corrected. The focus returns to the box in every case.
void frmCor::Inserta_Nombre()
{
    switch (Cor::Inserta_Nombre(Nom_Field, Text1->text())) {
    case Cor::Alta::Hecha:
        Rellena_Lista();
        Text1->clear();
        break;
    case Cor::Alta::Vacia:
        platform::aviso(QStringLiteral("Ha de escribir el elemento a insertar."));
        break;
    case Cor::Alta::Existe:
        platform::aviso(QStringLiteral("Ya existe el elemento a insertar."));
        break;
    case Cor::Alta::Larga:
        platform::aviso(QStringLiteral("El elemento a insertar no puede tener más de %1 caracteres.").arg(Cor::Largo_Nombre));
        break;
    case Cor::Alta::Error:
        sinBase();
        break;
    }
    Text1->setFocus();
}

void frmCor::Elimina()
{
    const auto elegidas = List->selectedItems();
    if (elegidas.isEmpty()) {
        platform::aviso(QStringLiteral("Ha de seleccionar el elemento a eliminar."));
        Text1->setFocus();
        return;
    }
    // The list keeps Qt's default single selection, so the first item is the one selected. Its
    // text is copied before the reload destroys the items.
    const QString nombre = elegidas.first()->text();
    if (platform::pregunta(QStringLiteral("¿Está seguro de eliminar %1?").arg(nombre))) {
        Cor::Elimina_Nombre(Nom_Field, nombre);
        Rellena_Lista();
    }
    Text1->setFocus();
}

frmCor* frmCor::Entrar(const QString& Nom_Field, const QString& Titulo)
{
    return form_support::showSingle(g_editor, Basico::areaPrincipal(), [&](frmCor* editor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Must be set before Rellena_Lista, which reads the names of the table given here.
        editor->Nom_Field = Nom_Field;
        editor->setWindowTitle(Titulo);
        const bool tabla = Cor::Asegura_Tabla(Nom_Field);
        // Override cursors are stacked, so this one is removed before Rellena_Lista sets its own
        // or the error message appears.
        QApplication::restoreOverrideCursor();
        if (tabla) {
            editor->Rellena_Lista();
        } else {
            // Names loaded earlier for another table must not stay under the new title.
            editor->List->clear();
            sinBase();
        }
    });
}
