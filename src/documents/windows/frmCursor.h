#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "Configuración del recorrido del cursor": whether a scanned article goes into the document at
// once. Closing it in any way writes the answer ("Cursor.ini") and puts it in force.
class frmCursor : public QDialog {
public:
    explicit frmCursor(QWidget* parent = nullptr);
    // Asks modally, centred on the main window.
    static void Entrar(QWidget* parent = nullptr);

    bool boModo_Automatico = false;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};
