#pragma once
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

// A label of the touch screens that acts on a touch (names, grid cells, links).
class EtiquetaTactil : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> alPulsar;
    // A one-line text wider than the label is drawn in a smaller letter, never cut (column heads,
    // codes of the line list).
    bool Encoge = false;

    // The letter the text is drawn in: the label's own, or a smaller one that fits its width.
    QFont Letra_Ajustada() const
    {
        QFont letra = font();
        if (!Encoge || text().isEmpty())
            return letra;
        const int disponible = contentsRect().width() - 2 * margin() - 4;
        while (letra.pointSizeF() > 5 && QFontMetrics(letra).horizontalAdvance(text()) > disponible)
            letra.setPointSizeF(letra.pointSizeF() - 0.25);
        return letra;
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()) && alPulsar)
            alPulsar();
    }
    void paintEvent(QPaintEvent* e) override
    {
        const QFont letra = Letra_Ajustada();
        if (letra == font()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        p.setFont(letra);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(contentsRect().adjusted(margin() + 2, 0, -margin() - 2, 0), int(alignment()), text());
    }
};
