/*
 * Keeps the list of families with a name box and a picture for each. Picking a row sets
 * Indice_Familia and loads the name into Text1 and the picture's path into the hidden lblRuta,
 * from which Dibuja_Imagen draws. The picture chooser talks back through Recibe_Ruta and
 * Borra_Ruta, which change lblRuta only; Graba_Familia is what stores name and path. After saving
 * or deleting, the list is read again and no row counts as chosen.
 */
#include "masters/windows/frmGestFam.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "dialogs/windows/frmImagen.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/GestFam.h"
#include "masters/windows/frmArts_imagen.h"
#include "platform/messages.h"

namespace {
// Becomes null when the closed window is deleted, so showSingle never gets a pointer to a dead
// window.
QPointer<frmGestFam> g_frmGestFam;
}

frmGestFam* frmGestFam::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmGestFam, area);
}

frmGestFam::frmGestFam(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmGestFam"));
    setWindowTitle(QStringLiteral("Gestión de Familias"));
    auto* r = new QGridLayout(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    lblRuta = new QLabel(this);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    // Never shown: this label just holds the path of the current picture for the drawing, the two
    // picture buttons and the saving.
    lblRuta->hide();
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Box);
    // Gives a frame of 337 by 241 pixels. It is fixed because Dibuja_Imagen passes this size on as
    // the room for the picture.
    Picture2->setFixedSize(5055 / 15, 3615 / 15);
    Image1 = new QLabel(Picture2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Picture2->setToolTip(QStringLiteral("Doble click sobre la imagen para agrandarla"));
    Image1->setToolTip(Picture2->toolTip());
    Command4 = new QPushButton(QStringLiteral("Introducir imagen o fotografía"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Pulse aquí para indicar la imagen o fotografía del artículo"));
    Command12 = new QPushButton(QStringLiteral("Muestra imagen artículo"), this);
    Command12->setObjectName(QStringLiteral("Command12"));
    Command12->setToolTip(QStringLiteral("Muestra imagen artículo"));
    Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Añadir"), QStyle::SP_FileDialogNewFolder);
    butEliminar = Basico::botonImagen(this, QStringLiteral("butEliminar"), QStringLiteral("Borrar"), QStyle::SP_TrashIcon);
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    r->addWidget(Text1, 0, 0);
    r->addWidget(List, 1, 0, 3, 1);
    r->addWidget(Command4, 0, 1);
    r->addWidget(Command12, 0, 2);
    r->addWidget(Picture2, 1, 1, 3, 2, Qt::AlignTop | Qt::AlignLeft);
    r->addWidget(Command1, 0, 3);
    r->addWidget(butEliminar, 2, 3);
    r->addWidget(Command7, 3, 3);
    Basico::resaltaAlEnfocar(Text1, false);
    Basico::resaltaAlEnfocar(List, false);

    // The row is -1 when the list has no current item, and Muestra_Familia then empties the boxes.
    connect(List, &QListWidget::currentRowChanged, this, [this](int fila) {
        Indice_Familia = fila;
        Muestra_Familia();
    });
    connect(Text1, &QLineEdit::returnPressed, this, &frmGestFam::Graba_Familia);
    connect(Command1, &QPushButton::clicked, this, &frmGestFam::Graba_Familia);
    connect(butEliminar, &QPushButton::clicked, this, &frmGestFam::Borra_Familia);
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    // The form passes itself as the chooser's Destino, along with the path it has now.
    connect(Command4, &QPushButton::clicked, this, [this] { frmFoto::Elige(this, lblRuta->text()); });
    connect(Command12, &QPushButton::clicked, this, [this] { frmImagen::Muestra_Imagen(lblRuta->text()); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { close(); });

    Basico::Centra_Formulario(this);
    Rellena_Familias();
    Dibuja_Imagen();
}

frmGestFam::~frmGestFam() = default;

void frmGestFam::Rellena_Familias()
{
    // Clearing the list would emit currentRowChanged and run Muestra_Familia halfway through the
    // refill. With the signals blocked the index has to be reset by hand below, and the boxes keep
    // their contents until the caller changes them.
    const QSignalBlocker b(List);
    List->clear();
    List->addItems(GestFam::Familias());
    Indice_Familia = -1;
}

void frmGestFam::Muestra_Familia()
{
    // Empty both for no row and for a family whose lookup gives nothing; in either case the name
    // box is cleared too, not just the picture.
    const auto imagen = Indice_Familia < 0 ? std::nullopt : GestFam::Imagen_Familia(List->item(Indice_Familia)->text());
    if (!imagen) {
        Text1->clear();
        lblRuta->clear();
    } else {
        Text1->setText(List->item(Indice_Familia)->text());
        lblRuta->setText(*imagen);
    }
    Dibuja_Imagen();
}

void frmGestFam::Dibuja_Imagen()
{
    Arts::Dibuja_Imagen(Image1, Command12, lblRuta->text(), Picture2->size());
}

void frmGestFam::Graba_Familia()
{
    // The name as it stands in the list, against the one typed in Text1; empty when no row is
    // chosen. The second test covers an index with no item behind it.
    const QString elegida = Indice_Familia >= 0 && List->item(Indice_Familia) ? List->item(Indice_Familia)->text() : QString();
    const QString mensaje = GestFam::Graba_Familia(elegida, Text1->text(), lblRuta->text());
    // An empty message means saved. Otherwise the boxes keep what was typed, so it can be
    // corrected and sent again.
    if (!mensaje.isEmpty()) {
        platform::aviso(mensaje);
        Text1->setFocus();
        return;
    }
    Rellena_Familias();
    Text1->clear();
    lblRuta->clear();
    Dibuja_Imagen();
    Text1->setFocus();
}

void frmGestFam::Borra_Familia()
{
    QListWidgetItem* item = List->currentItem();
    // Qt keeps the current row and the selected row apart: a row can be current without being
    // highlighted, and that must not be enough to delete it.
    if (!item || !item->isSelected()) {
        platform::aviso(QStringLiteral("Ha de seleccionar el elemento a eliminar."));
        Text1->setFocus();
        return;
    }
    const QString nombre = item->text();
    if (platform::pregunta(QStringLiteral("¿Está seguro de eliminar %1?").arg(nombre))) {
        if (!GestFam::Borra_Familia(nombre))
            platform::aviso(QStringLiteral("No se ha podido borrar la familia."));
        // Read again whether or not the deletion worked, so the list shows what is stored. This
        // destroys the items, so the item pointer must not be used afterwards.
        Rellena_Familias();
    }
    Text1->setFocus();
}

void frmGestFam::Recibe_Ruta(const QString& ruta)
{
    // The picture shows at once but belongs to the family only after Graba_Familia; choosing
    // another row first drops it.
    lblRuta->setText(ruta);
    Dibuja_Imagen();
}

void frmGestFam::Borra_Ruta()
{
    lblRuta->clear();
    Dibuja_Imagen();
}
