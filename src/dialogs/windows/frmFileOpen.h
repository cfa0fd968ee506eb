#pragma once
#include <QDialog>

class ListaCarpetas;
class ListaUnidades;
class FileListBox;
class QLabel;
class QLineEdit;

// Chooses a folder and a typed file name: the name of a file to write.
class frmFileOpen : public QDialog {
    Q_OBJECT
public:
    explicit frmFileOpen(QWidget* parent = nullptr);

    // Starts on `Ruta_Entrada` (the data folder when empty or unreadable), the name box holding
    // `Nombre_Propuesto`, and returns the chosen folder joined with the typed name, "" when
    // cancelled.
    static QString Devuelve_Fichero(const QString& Ruta_Entrada, const QString& Nombre_Propuesto = QString());

    ListaUnidades* Drive1 = nullptr;
    ListaCarpetas* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    QLineEdit* txtFile = nullptr;
    QLabel* Label1 = nullptr;

    bool aceptado() const { return m_aceptado; }
    QString fichero() const { return m_fichero; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void acepta();

    bool m_aceptado = false;
    QString m_fichero;
};
