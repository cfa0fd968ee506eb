#pragma once
#include <QColor>
#include <QWidget>
#include <vector>

namespace platform {
class Grid;
}

namespace Basico {

// A picture box the charts draw on: lines in its own scale (y down from 0 at the top), kept
// and painted stretched over the box. The scale is the box's size in twips unless set.
class CuadroGrafico : public QWidget {
    Q_OBJECT
public:
    explicit CuadroGrafico(QWidget* parent = nullptr);

    struct Linea {
        QPointF desde;
        QPointF hasta;
        QColor color;
    };

    double scaleWidth() const;
    double scaleHeight() const;
    // A scale of its own; 0 (either) gives back the size in twips.
    void setScale(double ancho, double alto);

    // Clears the drawing.
    void cls();
    void line(double x1, double y1, double x2, double y2, const QColor& color);
    const std::vector<Linea>& lineas() const { return m_lineas; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_ancho = 0;
    double m_alto = 0;
    std::vector<Linea> m_lineas;
};

// Draws columns of a report grid as a line chart (Trazos_Grafico, foundation/grafico.h): one
// line per column of the list ("2", "2-3"; columns the grid lacks are skipped), the grid's rows
// from 1 spread across the box. The segment reaching a row's point takes the cell's back colour
// when both its colours stand out (neither white nor the grid's back colour), else black.
// The grid's current and selected cells are left as they were. `Filas` (from 0) charts only the
// first rows after the heading; -1 charts them all.
void Dibuja_Grafico(platform::Grid& Grid, CuadroGrafico& Cuadro, const QString& Columnas, int Filas = -1);

} // namespace Basico
