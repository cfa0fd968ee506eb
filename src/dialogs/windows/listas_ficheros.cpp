/*
 * Fills and links the drive, folder and file lists of a file chooser. Opening a folder in the
 * folder list, or choosing a drive, ends in FileListBox::setPath, which lists the matching files
 * and then emits pathChanged. The file list keeps its own path and pattern, and a change to either
 * rebuilds it, which drops the selection.
 */
#include "dialogs/windows/listas_ficheros.h"

#include <QDir>
#include <QFileInfo>

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent)
{
}

void FileListBox::setPath(const QString& carpeta)
{
    m_path = carpeta;
    refresh();
    emit pathChanged(m_path);
}

void FileListBox::setPattern(const QString& patron)
{
    m_pattern = patron;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    // An empty path would make QDir list the program's current folder.
    if (m_path.isEmpty())
        return;
    // "*.bmp; *.jpg" gives the filters "*.bmp" and "*.jpg". "*.*" becomes "*", as Qt would
    // otherwise leave out names without a dot.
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
    // "my photo.bmp" finds "myphoto.bmp"; letter case still counts, and the first match in list
    // order wins.
    const QString buscado = QString(nombre).remove(QLatin1Char(' '));
    for (int i = 0; i < count(); ++i) {
        if (QString(item(i)->text()).remove(QLatin1Char(' ')) == buscado) {
            setCurrentRow(i);
            return true;
        }
    }
    return false;
}

ListasFichero creaListas(QWidget* ventana)
{
    // The window is passed as parent to the three lists, but the layout has none: the caller must
    // add it to one of its own, and place the file list, which is not in the column.
    ListasFichero listas{new ListaUnidades(ventana), new ListaCarpetas(ventana), new FileListBox(ventana),
                         new QVBoxLayout};
    listas.unidades->setObjectName(QStringLiteral("Drive1"));
    listas.carpetas->setObjectName(QStringLiteral("Dir1"));
    listas.ficheros->setObjectName(QStringLiteral("File1"));
    listas.columna->addWidget(listas.unidades);
    listas.columna->addWidget(listas.carpetas);
    enlazaListas(listas.carpetas, listas.ficheros);
    enlazaUnidades(listas.unidades, listas.carpetas, listas.ficheros);
    return listas;
}

void enlazaListas(ListaCarpetas* carpetas, FileListBox* ficheros)
{
    // Runs after the folder list has opened the activated folder.
    QObject::connect(carpetas, &QListWidget::itemActivated, ficheros,
                     [carpetas, ficheros] { ficheros->setPath(carpetas->path()); });
}

void enlazaUnidades(ListaUnidades* unidades, ListaCarpetas* carpetas, FileListBox* ficheros)
{
    unidades->sigue(carpetas);
    QObject::connect(unidades, &ListaUnidades::carpetaElegida, ficheros, [=](const QString& carpeta) {
        if (!abreCarpeta(carpetas, ficheros, carpeta))
            unidades->muestraCarpeta(carpetas->path());
    });
}

bool abreCarpeta(ListaCarpetas* carpetas, FileListBox* ficheros, const QString& carpeta)
{
    const QFileInfo info(carpeta);
    // Checked before either list is touched, so a failure leaves both on the same folder.
    if (carpeta.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    carpetas->setPath(carpeta);
    ficheros->setPath(carpetas->path());
    return true;
}

QString rutaCompleta(const QString& carpeta, const QString& fichero)
{
    // "C:/" and "a.bmp" give "C:/a.bmp"; "C:/fotos" gives "C:/fotos/a.bmp".
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta + fichero : carpeta + QLatin1Char('/') + fichero;
}
