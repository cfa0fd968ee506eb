#pragma once
#include <QDialog>
#include <QListWidget>
#include <QMap>
#include <functional>
#include <optional>

class QComboBox;

// A folder list as the system had it: the folders from the root down to the open folder, then
// the folders inside it. Activating an entry (double click or Enter) opens that folder.
class ListaCarpetas : public QListWidget {
    Q_OBJECT
public:
    explicit ListaCarpetas(QWidget* parent = nullptr);
    QString path() const { return m_path; }
    // Opens a folder; one that cannot be read is shown without folders inside it.
    void setPath(const QString& path);

private:
    QString m_path;
};

// "Selección de Directorio": the shared folder chooser, a drive list and a folder list.
class frmDir : public QDialog {
    Q_OBJECT
public:
    // Shows the chooser modally, starting at the program folder. The chosen folder's full path,
    // or nullopt when the user cancels (so that a cancel is never taken for the program folder).
    static std::optional<QString> Selecciona_Ruta(QWidget* parent = nullptr);

    explicit frmDir(QWidget* parent = nullptr);

    // The folder handed back: the program folder until a folder is accepted.
    QString Ruta;

    // The drives listed: the mount points of the mounted volumes. Tests give their own list.
    static void Fija_Unidades(std::function<QStringList()> unidades);

private:
    void Acepta_Ruta();
    void Cierra();
    void Drive1_Change();

    QComboBox* Drive1 = nullptr;
    ListaCarpetas* Dir1 = nullptr;
    QMap<QString, QString> m_carpetaEnUnidad;   // the folder last shown on each drive
    QString m_unidad;
};
