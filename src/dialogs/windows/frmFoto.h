#pragma once
#include <QDialog>

class ListaCarpetas;
class ListaUnidades;
class FileListBox;
class QLabel;
class QPushButton;

// The picture chooser: a folder list, a file list with a live preview, and the buttons to
// accept the picture, clear it or leave. The chosen path goes straight to the window that asked.
class frmFoto : public QDialog {
    Q_OBJECT
public:
    // The window that asked for a picture.
    class Destino {
    public:
        virtual ~Destino() = default;
        // The accepted picture: the full path of the file where it lies (not copied).
        virtual void Recibe_Ruta(const QString& ruta) = 0;
        // "Borrar": the window drops its picture.
        virtual void Borra_Ruta() {}
        // Every close of the chooser, whatever closed it (the layout editor redraws here).
        virtual void Al_Cerrar() {}
    };

    explicit frmFoto(Destino* destino, QWidget* parent = nullptr);

    // Opens the chooser modally on the current picture (a relative path is taken from the
    // data folder; without one, on the data folder), with its file pattern. The print-layout
    // editor accepts with Command1, every other window with Command3.
    static void Elige(Destino* destino, const QString& rutaActual,
                      const QString& patron = QStringLiteral("*.bmp;*.jpg;*.jpeg"), bool disenoImpresion = false);

    // Shows the preview of the file list's current file; hides it when there is no such file.
    void BuscaFoto();
    // The full path of the file list's current file.
    QString rutaActual() const;

    ListaUnidades* Drive1 = nullptr;
    ListaCarpetas* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

public slots:
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void acepta();
    void borra();

    Destino* m_destino;
    bool m_cerrada = false;
};
