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

std::function<QStringList()> g_unidades;

QStringList Unidades_Montadas()
{
    QStringList unidades;
    for (const QStorageInfo& volumen : QStorageInfo::mountedVolumes()) {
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
    for (QDir d(m_path);; ) {
        cadena.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int nivel = 0;
    for (const QString& carpeta : cadena) {
        const QString nombre = QFileInfo(carpeta).fileName();
        auto* item = new QListWidgetItem(abierta, QString(nivel * 2, u' ') + (nombre.isEmpty() ? carpeta : nombre), this);
        item->setData(Qt::UserRole, carpeta);
        ++nivel;
    }
    setCurrentRow(count() - 1);
    const QDir actual(m_path);
    for (const QString& nombre : actual.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(cerrada, QString(nivel * 2, u' ') + nombre, this);
        item->setData(Qt::UserRole, actual.filePath(nombre));
    }
}

void frmDir::Fija_Unidades(std::function<QStringList()> unidades)
{
    g_unidades = std::move(unidades);
}

std::optional<QString> frmDir::Selecciona_Ruta(QWidget* parent)
{
    frmDir dialogo(parent ? parent : QApplication::activeWindow());
    dialogo.Ruta = platform::programFolder();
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

    Drive1 = new QComboBox(this);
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

    const QString programa = platform::programFolder();
    Ruta = programa;
    const QStringList unidades = Unidades();
    Drive1->addItems(unidades);
    m_unidad = Unidad_De(programa, unidades);
    m_carpetaEnUnidad.insert(m_unidad, programa);
    Drive1->setCurrentIndex(unidades.indexOf(m_unidad));
    Dir1->setPath(programa);
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });

    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta_Ruta(); });
    teclas->onPress(Qt::Key_Escape, [this] { Cierra(); });
}

void frmDir::Acepta_Ruta()
{
    Ruta = Dir1->path();
    accept();
}

void frmDir::Cierra()
{
    reject();
}

void frmDir::Drive1_Change()
{
    m_carpetaEnUnidad.insert(m_unidad, Dir1->path());
    m_unidad = Drive1->currentText();
    Dir1->setPath(m_carpetaEnUnidad.value(m_unidad, m_unidad));
}
