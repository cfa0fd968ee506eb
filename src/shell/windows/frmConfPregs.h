#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;

// "Preguntas y alertas": the remembered yes/no questions under short names. A click on a name
// forgets that question's remembered answer and asks it at once.
class frmConfPregs : public QDialog {
    Q_OBJECT
public:
    explicit frmConfPregs(QWidget* parent = nullptr);

    // Shows the window modally.
    static void Entrar(QWidget* parent);

    // The captions of the labels and the questions they stand for, index by index.
    static const QStringList& Titulos_Preguntas();
    static const QStringList& Textos_Preguntas();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Label1_Click(int indice);

    QList<QLabel*> m_label1;
};
