#pragma once
#include <QListWidget>
#include <QVBoxLayout>

#include "foundation/windows/frmDir.h"   // ListaCarpetas and ListaUnidades, the folder and drive lists

// The file list of the choosers: the files of one folder that match the pattern
// ("*.bmp;*.jpg;*.jpeg"; letter case ignored), in name order.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    QString path() const { return m_path; }
    void setPath(const QString& carpeta);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& patron);
    // The selected file's name, "" when none is selected.
    QString fileName() const;
    // Selects the entry of that name, blanks ignored; false when there is none.
    bool setFileName(const QString& nombre);
    void refresh();

signals:
    // The list moved to a folder (no file is selected then).
    void pathChanged(const QString& carpeta);

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// The drive, folder and file lists of a chooser (Drive1, Dir1, File1), made and linked as
// enlazaListas and enlazaUnidades say; `columna` holds the drive list over the folder list.
struct ListasFichero {
    ListaUnidades* unidades;
    ListaCarpetas* carpetas;
    FileListBox* ficheros;
    QVBoxLayout* columna;
};
ListasFichero creaListas(QWidget* ventana);

// The file list follows the folder list: a folder opened there is listed here.
void enlazaListas(ListaCarpetas* carpetas, FileListBox* ficheros);
// The drive list shows the drive of the folder the folder list opens; a drive chosen there opens
// in both lists (a drive that cannot be read leaves them, and the drive shown, as they were).
void enlazaUnidades(ListaUnidades* unidades, ListaCarpetas* carpetas, FileListBox* ficheros);
// Opens a folder in both lists. A folder that cannot be read leaves them where they were (false).
bool abreCarpeta(ListaCarpetas* carpetas, FileListBox* ficheros, const QString& carpeta);

// The full path of a file of a folder: the folder, '/' unless it ends with one, the name
// (empty when no file is chosen).
QString rutaCompleta(const QString& carpeta, const QString& fichero);
