#pragma once
#include <QDialog>

class QLineEdit;
class QMdiArea;

// "Ejecución al inicio": the command line started when the main window loads. Aceptar (F6 or
// Enter) stores it and closes; Salir (Esc) and the close box close without storing.
class frmEjecuta : public QDialog {
    Q_OBJECT
public:
    explicit frmEjecuta(QWidget* parent = nullptr);
    // Shows it (one at a time) with the stored command line, inside the inner area when given.
    static frmEjecuta* Entrar(QMdiArea* area = nullptr);

private:
    void Graba_Ejecuta();

    QLineEdit* m_text1 = nullptr;
};
