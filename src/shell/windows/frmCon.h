#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QMdiArea;

// Tips of the day: one tip at a time, "Siguiente" steps on, "Aceptar" remembers the next tip
// and whether tips show at start, then closes. Shown without waiting.
class frmCon : public QWidget {
    Q_OBJECT
public:
    explicit frmCon(QWidget* parent = nullptr);
    // Shows the window (one at a time) inside the main window's inner area when given.
    static frmCon* Entrar(QMdiArea* area = nullptr);

    void Siguiente();
    void Aceptar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void muestraConsejo();

    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
};
