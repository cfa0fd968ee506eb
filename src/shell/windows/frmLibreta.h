#pragma once
#include <QDialog>

class QMdiArea;
class QPlainTextEdit;

// "Anotaciones": the notes pad shared by every till of the data folder. Aceptar (F6) saves and
// closes; Salir (Esc) and the close box close without saving.
class frmLibreta : public QDialog {
    Q_OBJECT
public:
    explicit frmLibreta(QWidget* parent = nullptr);
    // Shows it (one at a time) inside the main window's inner area when given.
    static frmLibreta* Entrar(QMdiArea* area = nullptr);

    void Guarda();
    // The notes as the box holds them, its pieces of long lines joined again.
    QString Notas() const;

private:
    void Pon_Notas(const QString& texto);
    QPlainTextEdit* m_text1 = nullptr;
};
