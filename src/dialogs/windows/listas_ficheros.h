#pragma once
#include <QListWidget>

// The folder list of the choosers: the folders from the root down to the current one, then
// the current folder's subfolders. Activating an entry (double click or Enter) opens it.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    QString path() const { return m_path; }
    // Moves to a folder; a folder that cannot be read leaves the list where it was (false).
    bool setPath(const QString& carpeta);

signals:
    void pathChanged(const QString& carpeta);

private:
    QString m_path;
};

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

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// The full path of a file of a folder: the folder, '/' unless it ends with one, the name
// (empty when no file is chosen).
QString rutaCompleta(const QString& carpeta, const QString& fichero);
