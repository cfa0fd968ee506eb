#include "dialogs/windows/listas_ficheros.h"

#include <QDir>
#include <QFileInfo>

DirListBox::DirListBox(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* entrada) {
        setPath(entrada->data(Qt::UserRole).toString());
    });
}

bool DirListBox::setPath(const QString& carpeta)
{
    const QDir dir(carpeta);
    if (carpeta.isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    const QString nueva = dir.canonicalPath();
    const QStringList hijas = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    clear();
    QStringList cadena;
    for (QDir subida(nueva);; ) {
        cadena.prepend(subida.absolutePath());
        if (!subida.cdUp())
            break;
    }
    int nivel = 0;
    for (const QString& ruta : cadena) {
        const QString nombre = ruta == QLatin1String("/") ? ruta : QFileInfo(ruta).fileName();
        auto* entrada = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + nombre, this);
        entrada->setData(Qt::UserRole, ruta);
        ++nivel;
    }
    setCurrentRow(count() - 1);
    for (const QString& hija : hijas) {
        auto* entrada = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + hija, this);
        entrada->setData(Qt::UserRole, QDir(nueva).filePath(hija));
    }
    const bool cambia = nueva != m_path;
    m_path = nueva;
    if (cambia)
        emit pathChanged(m_path);
    return true;
}

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent)
{
}

void FileListBox::setPath(const QString& carpeta)
{
    m_path = carpeta;
    refresh();
}

void FileListBox::setPattern(const QString& patron)
{
    m_pattern = patron;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    if (m_path.isEmpty())
        return;
    QStringList filtros;
    for (const QString& filtro : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filtros << (filtro.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : filtro.trimmed());
    addItems(QDir(m_path).entryList(filtros, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString FileListBox::fileName() const
{
    const auto elegidas = selectedItems();
    return elegidas.isEmpty() ? QString() : elegidas.first()->text();
}

bool FileListBox::setFileName(const QString& nombre)
{
    const QString buscado = QString(nombre).remove(QLatin1Char(' '));
    for (int i = 0; i < count(); ++i) {
        if (QString(item(i)->text()).remove(QLatin1Char(' ')) == buscado) {
            setCurrentRow(i);
            return true;
        }
    }
    return false;
}

QString rutaCompleta(const QString& carpeta, const QString& fichero)
{
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta + fichero : carpeta + QLatin1Char('/') + fichero;
}
