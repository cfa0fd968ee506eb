/*
 * Lets the user pick a folder in a modal dialog made of a drive list and a folder list that follow
 * each other. Opening a folder emits pathChanged, which makes the drive list select the matching
 * drive; choosing a drive emits carpetaElegida, which makes the folder list open a folder there. A
 * flag in the drive list stops the first path from setting off the second. The result travels in
 * Ruta and is handed back only when the dialog was accepted.
 */
#include "foundation/windows/frmDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"

namespace {

// While this is empty, the mounted volumes are used. It is read when a drive list is constructed,
// so a later change does not reach a dialog that is already open.
std::function<QStringList()> g_unidades;

QStringList Unidades_Montadas()
{
    QStringList unidades;
    for (const QStorageInfo& volumen : QStorageInfo::mountedVolumes()) {
        // Leaves out volumes that are not ready and roots that are already listed.
        if (volumen.isValid() && volumen.isReady() && !unidades.contains(volumen.rootPath()))
            unidades << volumen.rootPath();
    }
    unidades.sort();
    return unidades;
}

QStringList Unidades()
{
    return g_unidades ? g_unidades() : Unidades_Montadas();
}

// The drive (mount point) holding a folder: the longest listed root that contains it.
QString Unidad_De(const QString& carpeta, const QStringList& unidades)
{
    QString mejor;
    for (const QString& u : unidades) {
        // The closing slash keeps "/mnt/usb" from claiming "/mnt/usb2/a". With "/" and "/mnt/usb"
        // listed, "/mnt/usb/a" matches both and the longer one wins. The result is empty when no
        // root matches.
        const QString raiz = u.endsWith(u'/') ? u : u + u'/';
        if ((carpeta == u || carpeta.startsWith(raiz)) && u.size() > mejor.size())
            mejor = u;
    }
    return mejor;
}

} // namespace

ListaCarpetas::ListaCarpetas(QWidget* parent)
    : QListWidget(parent)
{
    // setPath clears the list and so deletes this item; its path is taken out first, and the item
    // must not be used afterwards.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        setPath(item->data(Qt::UserRole).toString());
    });
}

void ListaCarpetas::setPath(const QString& path)
{
    m_path = QDir::cleanPath(QDir(path).absolutePath());
    clear();
    const QIcon abierta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon cerrada = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QStringList cadena;
    // Climbs from the open folder and puts each parent in front, so the chain ends up root first.
    // It stops at the root or where the parent cannot be entered.
    for (QDir d(m_path);; ) {
        cadena.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int nivel = 0;
    for (const QString& carpeta : cadena) {
        // A root has no file name, so its whole path is shown. For "/srv/datos" the rows are "/",
        // "srv" and "datos", indented by 0, 2 and 4 spaces, and the folders inside get 6.
        const QString nombre = QFileInfo(carpeta).fileName();
        auto* item = new QListWidgetItem(abierta, QString(nivel * 2, u' ') + (nombre.isEmpty() ? carpeta : nombre), this);
        item->setData(Qt::UserRole, carpeta);
        ++nivel;
    }
    // Must come before the inner folders are added, while the open folder is still the last row.
    setCurrentRow(count() - 1);
    const QDir actual(m_path);
    for (const QString& nombre : actual.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(cerrada, QString(nivel * 2, u' ') + nombre, this);
        item->setData(Qt::UserRole, actual.filePath(nombre));
    }
    emit pathChanged(m_path);
}

ListaUnidades::ListaUnidades(QWidget* parent)
    : QComboBox(parent)
{
    addItems(Unidades());
    // addItems selects the first entry by itself. That is undone before the signal is connected,
    // so that it does not pass for a user's choice.
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (m_siguiendo || indice < 0)
            return;
        const QString unidad = itemText(indice);
        // A drive whose folder has not been shown yet falls back to its own root.
        emit carpetaElegida(m_carpetaEnUnidad.value(unidad, unidad));
    });
}

void ListaUnidades::sigue(ListaCarpetas* carpetas)
{
    connect(carpetas, &ListaCarpetas::pathChanged, this, &ListaUnidades::muestraCarpeta);
    // Catches up with a list that already has a folder open, whose signal was emitted before this
    // connection.
    if (!carpetas->path().isEmpty())
        muestraCarpeta(carpetas->path());
}

void ListaUnidades::muestraCarpeta(const QString& carpeta)
{
    QStringList unidades;
    for (int i = 0; i < count(); ++i)
        unidades << itemText(i);
    const QString unidad = Unidad_De(carpeta, unidades);
    if (!unidad.isEmpty())
        m_carpetaEnUnidad.insert(unidad, carpeta);
    // setCurrentIndex emits its signal before it returns; the flag keeps that from being taken for
    // a choice by the user and opening a folder again.
    m_siguiendo = true;
    setCurrentIndex(unidad.isEmpty() ? -1 : unidades.indexOf(unidad));
    m_siguiendo = false;
}

void frmDir::Fija_Unidades(std::function<QStringList()> unidades)
{
    g_unidades = std::move(unidades);
}

std::optional<QString> frmDir::Selecciona_Ruta(QWidget* parent)
{
    frmDir dialogo(parent ? parent : QApplication::activeWindow());
    dialogo.Ruta = platform::dataFolder();
    Basico::Centra_Formulario(&dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.Ruta;
}

frmDir::frmDir(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(QStringLiteral("Selección de Directorio"));
    setFixedSize(320, 330);

    Drive1 = new ListaUnidades(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(10, 10, 300, 24);
    Dir1 = new ListaCarpetas(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(10, 42, 300, 230);

    auto* ok = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    ok->setGeometry(10, 284, 110, 34);
    connect(ok, &QPushButton::clicked, this, [this] { Acepta_Ruta(); });
    auto* salir = form_support::exitButton(this, QStringLiteral("Command7"));
    salir->setGeometry(200, 284, 110, 34);
    connect(salir, &QPushButton::clicked, this, [this] { Cierra(); });

    Ruta = platform::dataFolder();
    // Connected before the first setPath, so that the starting folder already selects its drive.
    Drive1->sigue(Dir1);
    Dir1->setPath(Ruta);
    connect(Drive1, &ListaUnidades::carpetaElegida, this, &frmDir::Drive1_Change);

    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta_Ruta(); });
    teclas->onPress(Qt::Key_Escape, [this] { Cierra(); });
}

void frmDir::Acepta_Ruta()
{
    // Takes the open folder; a row that is only highlighted and has not been activated does not
    // count.
    Ruta = Dir1->path();
    accept();
}

void frmDir::Cierra()
{
    reject();
}

void frmDir::Drive1_Change(const QString& carpeta)
{
    Dir1->setPath(carpeta);
}
