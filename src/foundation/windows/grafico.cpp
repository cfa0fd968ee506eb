/*
 * Charts grid columns as coloured lines in a picture box. Dibuja_Grafico reads values and cell
 * colours into parallel tables, has Trazos_Grafico turn the values into strokes in the box's
 * scale, and stores them through line. The box keeps its strokes and redraws them at each paint,
 * so they follow a resize.
 */
#include "foundation/windows/grafico.h"

#include <QPainter>
#include <algorithm>

#include "foundation/grafico.h"
#include "foundation/windows/seleccion_grid.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"

namespace Basico {

CuadroGrafico::CuadroGrafico(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
}

double CuadroGrafico::scaleWidth() const
{
    // The own scale counts when both sides are above 0; otherwise width and height both fall back
    // to twips, so the two axes stay in the same kind of unit.
    return m_ancho > 0 && m_alto > 0 ? m_ancho : platform::pixelsToTwips(width());
}

double CuadroGrafico::scaleHeight() const
{
    return m_ancho > 0 && m_alto > 0 ? m_alto : platform::pixelsToTwips(height());
}

void CuadroGrafico::setScale(double ancho, double alto)
{
    m_ancho = ancho;
    m_alto = alto;
    update();
}

void CuadroGrafico::cls()
{
    m_lineas.clear();
    update();
}

void CuadroGrafico::line(double x1, double y1, double x2, double y2, const QColor& color)
{
    m_lineas.push_back({QPointF(x1, y1), QPointF(x2, y2), color});
    update();
}

void CuadroGrafico::paintEvent(QPaintEvent*)
{
    const double ancho = scaleWidth();
    const double alto = scaleHeight();
    if (ancho <= 0 || alto <= 0)
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Maps scale units to pixels: a scale 1000 wide in a box of 200 pixels gives a factor of 0.2,
    // so x = 500 lands on pixel 100.
    pintor.scale(width() / ancho, height() / alto);
    for (const Linea& l : m_lineas) {
        QPen pluma(l.color);
        pluma.setCosmetic(true);   // one pixel wide whatever the scale
        pintor.setPen(pluma);
        if (l.desde == l.hasta)
            pintor.drawPoint(l.desde);
        else
            pintor.drawLine(l.desde, l.hasta);
    }
}

namespace {

QColor colorSegmentoCelda(const platform::Grid& grid)
{
    const QColor blanco(Qt::white);
    const QColor fondo = grid.backColor();
    const QColor tinta = grid.cellForeColor();
    const QColor relleno = grid.cellBackColor();
    const bool destaca = tinta != blanco && tinta != fondo && relleno != blanco && relleno != fondo;
    return destaca ? relleno : QColor(Qt::black);
}

} // namespace

void Dibuja_Grafico(platform::Grid& Grid, CuadroGrafico& Cuadro, const QString& Columnas, int Filas)
{
    // One past the last row charted. With 10 rows and `Filas` 5 it is 6, so rows 1 to 5 are read;
    // row 0 is the heading.
    const int hasta = Filas < 0 ? Grid.rows() : std::min(Grid.rows(), Filas + 1);
    Guarda_Seleccion_Grid guarda(Grid);
    std::vector<int> columnas;
    for (int c : Columnas_Grafico(Columnas))
        if (c >= 0 && c < Grid.cols())
            columnas.push_back(c);

    std::vector<std::vector<double>> series;
    std::vector<std::vector<QColor>> colores;
    for (int c : columnas) {
        std::vector<double> valores;
        std::vector<QColor> tonos;
        for (int r = 1; r < hasta; ++r) {
            // The colour getters take no cell and read the current one, so the cell must be made
            // current before colorSegmentoCelda; `guarda` puts the selection back at the end.
            Grid.setRow(r);
            Grid.setCol(c);
            valores.push_back(Valor_Grafico(Grid.textMatrix(r, c)));
            tonos.push_back(colorSegmentoCelda(Grid));
        }
        series.push_back(std::move(valores));
        colores.push_back(std::move(tonos));
    }

    Cuadro.cls();
    // Serie and Punto index the tables filled above: Serie counts the columns kept, not grid
    // columns, and Punto 0 is grid row 1. Both tables must therefore be filled in step.
    for (const Trazo_Grafico& t : Trazos_Grafico(series, Cuadro.scaleWidth(), Cuadro.scaleHeight()))
        Cuadro.line(t.X1, t.Y1, t.X2, t.Y2, colores[t.Serie][t.Punto]);
}

} // namespace Basico
