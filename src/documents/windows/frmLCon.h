#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Concepto Largo": a concept too long for the editor's concept box, edited whole.
class frmLCon : public QDialog {
public:
    explicit frmLCon(QWidget* parent = nullptr);
    // Shows `texto` with the caret at its end, modally; the text accepted (`texto` when the
    // window closed without accepting).
    static QString Edita(const QString& texto, QWidget* parent);
    // Whether the window is open.
    static bool Visible();

    void Acepta_Concepto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* cmdOk = nullptr;
    bool m_aceptado = false;
};
