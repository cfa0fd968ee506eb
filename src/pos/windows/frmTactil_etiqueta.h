#pragma once
#include <QLabel>
#include <QMouseEvent>
#include <functional>

// A label of the touch screens that acts on a touch (names, grid cells, links).
class EtiquetaTactil : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> alPulsar;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()) && alPulsar)
            alPulsar();
    }
};
