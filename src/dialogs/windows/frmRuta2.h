#pragma once
#include <QDialog>

class ListaCarpetas;
class ListaUnidades;
class FileListBox;

// Chooses an existing file: its full path is left in Ruta (empty when nothing was chosen).
class frmRuta2 : public QDialog {
    Q_OBJECT
public:
    explicit frmRuta2(QWidget* parent = nullptr);

    // Shows the chooser on `carpeta` (the data folder when empty) with the file pattern given
    // (every file when empty) and returns the chosen path, "" when cancelled. Without
    // `unidades` only folders and files show.
    static QString Selecciona(const QString& patron = QString(), const QString& carpeta = QString(), bool unidades = true);

    QString Ruta;
    ListaUnidades* Drive1 = nullptr;
    ListaCarpetas* Dir1 = nullptr;
    FileListBox* File1 = nullptr;

private:
    void acepta();
};
