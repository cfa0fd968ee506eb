/*
 * Picks a file from the lists and returns its full path. A double click, the accept button and F6
 * lead to acepta, which stores the path in Ruta and closes; Selecciona sets up the lists, runs the
 * dialog and returns Ruta.
 */
#include "dialogs/windows/frmRuta2.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/windows/listas_ficheros.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "platform/messages.h"

frmRuta2::frmRuta2(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRuta2"));
    setWindowTitle(QStringLiteral("Selección de Archivo"));
    const ListasFichero listasFichero = creaListas(this);
    Drive1 = listasFichero.unidades;
    Dir1 = listasFichero.carpetas;
    File1 = listasFichero.ficheros;
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));

    auto* listas = new QHBoxLayout;
    listas->addLayout(listasFichero.columna);
    listas->addWidget(File1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOk);
    botones->addWidget(command7);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(listas, 1);
    todo->addLayout(botones);
    resize(540, 360);

    connect(File1, &QListWidget::itemDoubleClicked, this, &frmRuta2::acepta);
    connect(cmdOk, &QPushButton::clicked, this, &frmRuta2::acepta);
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_F6, [this] { acepta(); });
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });
    // The data folder is the default start, so Selecciona opens another one only when it is given
    // a folder.
    abreCarpeta(Dir1, File1, platform::dataFolder());
}

void frmRuta2::acepta()
{
    // With no file chosen the dialog stays open and Ruta remains empty.
    if (File1->fileName().isEmpty()) {
        platform::msgBox(QStringLiteral("Ha de seleccionar un archivo."));
        return;
    }
    Ruta = rutaCompleta(File1->path(), File1->fileName());
    accept();
}

QString frmRuta2::Selecciona(const QString& patron, const QString& carpeta, bool unidades)
{
    frmRuta2 ventana(Basico::ventanaPrincipal());
    // The pattern comes before the folder, so the requested folder is opened with the filter
    // already in place.
    if (!patron.isEmpty())
        ventana.File1->setPattern(patron);
    if (!carpeta.isEmpty())
        abreCarpeta(ventana.Dir1, ventana.File1, carpeta);
    ventana.Drive1->setVisible(unidades);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
    // Only acepta writes Ruta, so a cancelled dialog returns the empty string it started with.
    return ventana.Ruta;
}
