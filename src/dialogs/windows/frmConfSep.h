#pragma once
#include <QDialog>

class QLineEdit;

// The thousands and decimal separators of printed amounts ("ConfSep.ini"). The printed form of
// a number is ConfSep::Formateo_Numerico (dialogs/ConfSep.h).
class frmConfSep : public QDialog {
    Q_OBJECT
public:
    // Filled from the file ("." and "," when it is missing).
    explicit frmConfSep(QWidget* parent = nullptr);

    // Centres the window, fills it and shows it modally.
    static void Entrar(QWidget* parent = nullptr);

    // Writes the file from the boxes and closes; a file that cannot be written is told in a
    // message and the window stays open.
    void Graba();

private:
    QLineEdit* m_mil = nullptr;
    QLineEdit* m_dec = nullptr;
};
