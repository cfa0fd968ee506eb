#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// Asks for one value: a question, a title and a proposed text.
class frmInput : public QDialog {
    Q_OBJECT
public:
    explicit frmInput(QWidget* parent = nullptr);

    // The typed text when accepted (Aceptar, F6 or Enter), `Valor` unchanged when cancelled
    // (Salir, Esc or the close box). The caller checks and converts the text.
    static QString Entrar(const QString& Pregunta, const QString& Cabecera, const QString& Valor);

private:
    void acepta();

    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    bool m_aceptado = false;
    QString m_texto;
};
