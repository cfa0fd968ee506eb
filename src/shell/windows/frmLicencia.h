#pragma once
#include <QDialog>

class QPlainTextEdit;

// "Licencia": the licence agreement of "Licencia.txt" in a scrolling box (what is typed there
// is never saved). Aceptar (F6) and Salir (Esc) close it; it has no close box.
class frmLicencia : public QDialog {
    Q_OBJECT
public:
    explicit frmLicencia(QWidget* parent = nullptr);
    // Shows it modally and returns when it is closed.
    static void Entrar(QWidget* parent = nullptr);

private:
    QPlainTextEdit* m_text1 = nullptr;
};
