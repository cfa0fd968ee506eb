#pragma once
#include <QDialog>

class QLineEdit;

// Currency settings: the currency name and symbol and the decimals of line and article amounts
// and of document totals, saved to "money.jpg" as one currency. The formats and the loading of
// the settings are in dialogs/Monedas.h. Shown modally by its caller.
class frmMonedas : public QDialog {
    Q_OBJECT
public:
    // The load step: centred, the boxes filled from the file.
    explicit frmMonedas(QWidget* parent = nullptr);

    // The save step: writes the file from the boxes and closes. A value the file cannot keep, or
    // a file that cannot be written, is told in a message and the window stays open.
    void Graba();

private:
    QLineEdit* m_nombre = nullptr;
    QLineEdit* m_simbolo = nullptr;
    QLineEdit* m_decMon = nullptr;
    QLineEdit* m_decFin = nullptr;
};
