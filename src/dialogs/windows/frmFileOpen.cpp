/*
 * Builds a modal dialog that yields the path of a file to write; the file need not exist yet. The
 * lists come from creaListas. A click on a file, or a path change in File1, only copies a name
 * into txtFile, and acepta joins the text of that box with the folder of Dir1. Devuelve_Fichero
 * runs the whole exchange: it creates the window on the stack, opens a starting folder, runs exec
 * and reads the result back before the window is destroyed.
 */
#include "dialogs/windows/frmFileOpen.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/windows/listas_ficheros.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "platform/messages.h"

frmFileOpen::frmFileOpen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileOpen"));
    const ListasFichero listasFichero = creaListas(this);
    Drive1 = listasFichero.unidades;
    Dir1 = listasFichero.carpetas;
    File1 = listasFichero.ficheros;
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    // The link to the user's own folder.
    Label1 = new QLabel(QDir::homePath(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    QFont subrayada = Label1->font();
    subrayada.setUnderline(true);
    Label1->setFont(subrayada);
    QPalette azul = Label1->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(azul);
    Label1->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter watches the label's mouse events to make it
    // work as a link.
    Label1->installEventFilter(this);
    auto* command1 = form_support::acceptButton(this, QStringLiteral("Command1"));
    auto* command2 = form_support::exitButton(this, QStringLiteral("Command2"));

    auto* listas = new QHBoxLayout;
    listas->addLayout(listasFichero.columna);
    listas->addWidget(File1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Label1);
    botones->addStretch();
    botones->addWidget(command1);
    botones->addWidget(command2);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(listas, 1);
    todo->addWidget(txtFile);
    todo->addLayout(botones);
    resize(540, 380);

    connect(File1, &FileListBox::pathChanged, this, [this] { txtFile->setText(File1->fileName()); });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* entrada) { txtFile->setText(entrada->text()); });
    connect(command1, &QPushButton::clicked, this, &frmFileOpen::acepta);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_F6, [this] { acepta(); });
    teclas->onPress(Qt::Key_Return, [this] { acepta(); });
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });
}

bool frmFileOpen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Label1 && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        abreCarpeta(Dir1, File1, QDir::homePath());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmFileOpen::acepta()
{
    // An empty box leaves the dialog open with m_aceptado still false, so the user can type a name
    // and accept again.
    if (txtFile->text().isEmpty()) {
        platform::aviso(QStringLiteral("El nombre del fichero es obligatorio."));
        return;
    }
    // A name typed with '\' (as on Windows) takes '/'; the folder is the one chosen.
    m_fichero = rutaCompleta(Dir1->path(), platform::nativeName(txtFile->text()));
    // One pass can leave a double slash behind, so it repeats: "a////b" becomes "a//b" and then
    // "a/b".
    while (m_fichero.contains(QLatin1String("//")))
        m_fichero.replace(QLatin1String("//"), QLatin1String("/"));
    m_aceptado = true;
    accept();
}

QString frmFileOpen::Devuelve_Fichero(const QString& Ruta_Entrada, const QString& Nombre_Propuesto)
{
    frmFileOpen ventana(Basico::ventanaPrincipal());
    // The && chain stops at the first folder that opens: the one asked for, then the data folder,
    // with the home folder as the last resort.
    if (!abreCarpeta(ventana.Dir1, ventana.File1, Ruta_Entrada)
        && !abreCarpeta(ventana.Dir1, ventana.File1, platform::dataFolder()))
        abreCarpeta(ventana.Dir1, ventana.File1, QDir::homePath());
    // The proposed name goes in after the folder is opened, because a pathChanged from File1
    // overwrites txtFile with that list's own file name.
    if (!Nombre_Propuesto.isEmpty()) {
        ventana.txtFile->setText(Nombre_Propuesto);
        ventana.txtFile->selectAll();
    }
    Basico::Centra_Formulario(&ventana);
    ventana.txtFile->setFocus();
    ventana.exec();
    return ventana.aceptado() ? ventana.fichero() : QString();
}
