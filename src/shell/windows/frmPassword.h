#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Sets, changes or clears the program password (effective from the next start).
class frmPassword : public QDialog {
    Q_OBJECT
public:
    // Shows the single window (modeless).
    static frmPassword* Entrar();

    explicit frmPassword(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Graba_Password();

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};
