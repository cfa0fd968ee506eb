#pragma once
#include <QWidget>

class QPlainTextEdit;

// A longer text in a scrolling box, with a button that prints it. The opener fills txtMensaje
// and shows the window.
class frmMensaje : public QWidget {
    Q_OBJECT
public:
    explicit frmMensaje(QWidget* parent = nullptr);

    QPlainTextEdit* txtMensaje = nullptr;

private:
    void imprime();
};
