/*
 * Lets the user pick a picture with a live preview and reports the outcome through the Destino
 * interface instead of a return value. A selection change in File1 calls BuscaFoto, which redraws
 * Image1 inside the fixed frame Picture1. Accepting sends Recibe_Ruta and clearing sends
 * Borra_Ruta; both then close the dialog through done, which sends Al_Cerrar, so the asking window
 * has its new path before it hears of the close. Elige is the modal entry point, and the Destino
 * must outlive its call.
 */
#include "dialogs/windows/frmFoto.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/windows/frmImagen.h"
#include "dialogs/windows/listas_ficheros.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"

frmFoto::frmFoto(Destino* destino, QWidget* parent)
    : QDialog(parent)
    , m_destino(destino)
{
    setObjectName(QStringLiteral("frmFoto"));
    setWindowTitle(QStringLiteral("Fotografías"));
    const ListasFichero listasFichero = creaListas(this);
    Drive1 = listasFichero.unidades;
    Dir1 = listasFichero.carpetas;
    File1 = listasFichero.ficheros;
    File1->setPattern(QStringLiteral("*.bmp;*.jpg;*.jpeg"));
    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Picture1"));
    marco->setFrameShape(QFrame::Box);
    marco->setFixedSize(593, 345);
    Picture1 = marco;
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The pixmap stretches to the label, so muestraAjustada scales the picture just by resizing
    // Image1.
    Image1->setScaledContents(true);
    Image1->move(0, 0);
    Image1->hide();

    Command1 = form_support::acceptButton(this, QStringLiteral("Command1"));
    Command3 = form_support::acceptButton(this, QStringLiteral("Command3"));
    Command3->hide();
    Command4 = Basico::botonImagen(this, QStringLiteral("Command4"), QStringLiteral("Borrar"), QStyle::SP_TrashIcon);
    Command2 = form_support::exitButton(this, QStringLiteral("Command2"));

    listasFichero.columna->addWidget(File1);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(listasFichero.columna);
    arriba->addWidget(Picture1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    // Command1 and Command3 share one place: only one of them is shown.
    botones->addWidget(Command1);
    botones->addWidget(Command3);
    botones->addWidget(Command4);
    botones->addWidget(Command2);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addLayout(botones);

    connect(File1, &QListWidget::itemSelectionChanged, this, &frmFoto::BuscaFoto);
    connect(File1, &QListWidget::itemDoubleClicked, this, &frmFoto::acepta);
    connect(Command1, &QPushButton::clicked, this, &frmFoto::acepta);
    connect(Command3, &QPushButton::clicked, this, &frmFoto::acepta);
    connect(Command4, &QPushButton::clicked, this, &frmFoto::borra);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_F6, [this] { acepta(); });
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });
    abreCarpeta(Dir1, File1, platform::dataFolder());
}

QString frmFoto::rutaActual() const
{
    return rutaCompleta(File1->path(), File1->fileName());
}

void frmFoto::BuscaFoto()
{
    muestraAjustada(Image1, rutaActual(), Picture1->size());
}

void frmFoto::acepta()
{
    if (m_destino)
        m_destino->Recibe_Ruta(rutaActual());
    accept();
}

void frmFoto::borra()
{
    // Clearing ends in reject, yet the target has already been told, so the dialog's result code
    // does not tell a cleared picture from a cancelled choice.
    if (m_destino)
        m_destino->Borra_Ruta();
    reject();
}

void frmFoto::showEvent(QShowEvent* evento)
{
    // The mouse pointer is the normal arrow again (an opener may have left the hourglass).
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QDialog::showEvent(evento);
}

void frmFoto::done(int resultado)
{
    // Accept, reject and the close box of a QDialog end here. The flag makes Al_Cerrar run once
    // even if done is entered again, for instance from inside that callback.
    if (!m_cerrada) {
        m_cerrada = true;
        if (m_destino)
            m_destino->Al_Cerrar();
    }
    QDialog::done(resultado);
}

void frmFoto::Elige(Destino* destino, const QString& rutaActual, const QString& patron, bool disenoImpresion)
{
    frmFoto ventana(destino, Basico::ventanaPrincipal());
    // The pattern is set before the folder is opened and the current file is looked up, so both
    // work on the list that the caller asked for.
    ventana.File1->setPattern(patron);
    if (!rutaActual.trimmed().isEmpty()) {
        // QDir::filePath joins a relative path to the data folder and returns an absolute one as
        // it is: "fotos/a.jpg" is taken from the data folder, "/tmp/a.jpg" stays put.
        const QFileInfo actual(QDir(platform::dataFolder()).filePath(platform::nativeName(rutaActual)));
        abreCarpeta(ventana.Dir1, ventana.File1, actual.absolutePath());
        ventana.File1->setFileName(actual.fileName());
    }
    // Called directly so that the first preview does not depend on a selection signal having been
    // sent.
    ventana.BuscaFoto();
    ventana.Command1->setVisible(disenoImpresion);
    ventana.Command3->setVisible(!disenoImpresion);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}
