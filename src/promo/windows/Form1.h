#pragma once
#include <QLabel>
#include <QWidget>

// A label that answers a click, as the window's two links do.
class EtiquetaEnlace : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The promotional window: the maker's services, a remote-assistance link and a buy link.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

private:
    void Label2_Click();
    void Label8_Click();
};

