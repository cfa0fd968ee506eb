#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Programación SQL": runs one SQL statement, typed by the user, on a database of the data
// folder. Open only to a seller with the utilities right.
class frmSQL : public QDialog {
    Q_OBJECT
public:
    explicit frmSQL(QWidget* parent = nullptr);

    // Shows the console modally over `parent` (the main window); refuses a seller without the right.
    static void Entrar(QWidget* parent = nullptr);
    // The start-up script "Auto.sql" (see SQL::Auto_Actualiza).
    static void Auto_Actualiza();

private:
    void Confirma_Ejecucion();
    void Cierra();

    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtSQL = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command7 = nullptr;
};
