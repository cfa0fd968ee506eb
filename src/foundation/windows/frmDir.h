#pragma once
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMap>
#include <functional>
#include <optional>

// A folder list as the system had it: the folders from the root down to the open folder, then
// the folders inside it. Activating an entry (double click or Enter) opens that folder.
class ListaCarpetas : public QListWidget {
    Q_OBJECT
public:
    explicit ListaCarpetas(QWidget* parent = nullptr);
    QString path() const { return m_path; }
    // Opens a folder; one that cannot be read is shown without folders inside it.
    void setPath(const QString& path);

signals:
    void pathChanged(const QString& path);

private:
    QString m_path;
};

// The drive list: the mount points of the mounted volumes (frmDir::Fija_Unidades gives
// others). It shows the drive of the folder a folder list opens and remembers that folder as
// the one last shown on the drive.
class ListaUnidades : public QComboBox {
    Q_OBJECT
public:
    explicit ListaUnidades(QWidget* parent = nullptr);
    // Shows the drive of every folder the list opens.
    void sigue(ListaCarpetas* carpetas);
    void muestraCarpeta(const QString& carpeta);

signals:
    // The user chose a drive: the folder to open there (the one last shown on it, else its root).
    void carpetaElegida(const QString& carpeta);

private:
    QMap<QString, QString> m_carpetaEnUnidad;
    bool m_siguiendo = false;
};

// "Selección de Directorio": the shared folder chooser, a drive list and a folder list.
class frmDir : public QDialog {
    Q_OBJECT
public:
    // Shows the chooser modally, starting at the data folder. The chosen folder's full path,
    // or nullopt when the user cancels (so that a cancel is never taken for the data folder).
    static std::optional<QString> Selecciona_Ruta(QWidget* parent = nullptr);

    explicit frmDir(QWidget* parent = nullptr);

    // The folder handed back: the data folder until a folder is accepted.
    QString Ruta;

    // The drives listed: the mount points of the mounted volumes. Tests give their own list.
    static void Fija_Unidades(std::function<QStringList()> unidades);

private:
    void Acepta_Ruta();
    void Cierra();
    void Drive1_Change(const QString& carpeta);

    ListaUnidades* Drive1 = nullptr;
    ListaCarpetas* Dir1 = nullptr;
};
