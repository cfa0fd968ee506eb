/*
 * Checks that a button's name is shrunk just enough to fit its area and that the button still
 * paints. The first test takes a font from Fuente_Que_Cabe for each name and area, then measures
 * it again on its own with QFontMetrics. The second drives a real button, without and then with an
 * icon.
 */
#include <QFontMetrics>
#include <QPixmap>
#include <gtest/gtest.h>

#include "pos/windows/boton_nombre.h"

namespace {

// Every word on one line and the wrapped name inside the area.
void esperaQueCabe(const QString& texto, const QFont& f, const QSize& area)
{
    const QFontMetrics m(f);
    // Words are measured one by one because word wrap breaks only between them; an empty name
    // gives no words and skips the loop.
    for (const QString& p : texto.split(u' ', Qt::SkipEmptyParts))
        EXPECT_LE(m.horizontalAdvance(p), area.width()) << p.toStdString() << " at " << f.pointSizeF();
    const QRect r = m.boundingRect(QRect(QPoint(0, 0), area), Qt::AlignCenter | Qt::TextWordWrap, texto);
    EXPECT_LE(r.height(), area.height()) << f.pointSizeF();
    EXPECT_LE(r.width(), area.width()) << f.pointSizeF();
}

} // namespace

TEST(BotonNombre, TheWholeNameFitsBetweenWordsInTheLargestFontThatAllows)
{
    QFont base(QStringLiteral("Calibri"));
    base.setPointSizeF(9.75);
    base.setBold(true);
    const struct {
        const char* nombre;
        QSize area;
        bool reduce;   // a smaller font than the button's
    } casos[] = {
        {"Pan", {90, 60}, false},
        {"Aceite de oliva", {90, 60}, false},
        {"Aceite de oliva virgen extra en botella de cristal de un litro", {90, 60}, true},
        {"Desodorantes", {70, 60}, true},   // one long word shrinks, never splits
        {"Queso manchego curado", {60, 40}, true},
        {"", {90, 60}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString nombre = QString::fromUtf8(c.nombre);
        const QFont f = BotonNombre::Fuente_Que_Cabe(nombre, base, c.area);
        EXPECT_EQ(f.pointSizeF() < base.pointSizeF(), c.reduce) << f.pointSizeF();
        // family() returns the name asked for, so this holds even where Calibri is not installed.
        EXPECT_EQ(f.family(), base.family());
        EXPECT_EQ(f.bold(), base.bold());
        esperaQueCabe(nombre, f, c.area);
        // Half a point more would not fit.
        if (c.reduce) {
            QFont mayor = f;
            mayor.setPointSizeF(f.pointSizeF() + 0.5);
            // Starting from the larger font, the size must come back changed: if f is 7.25, asking
            // with 7.75 must not return 7.75.
            EXPECT_NE(BotonNombre::Fuente_Que_Cabe(nombre, mayor, c.area).pointSizeF(), mayor.pointSizeF());
        }
    }
}

TEST(BotonNombre, KeepsTheNameAsItsTextAndDrawsIt)
{
    BotonNombre b(QStringLiteral("Aceite de oliva virgen extra"));
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(9.75);
    b.setFont(f);
    b.resize(90, 60);
    EXPECT_EQ(b.text(), QStringLiteral("Aceite de oliva virgen extra"));
    // grab() runs the paint code without the button being shown.
    EXPECT_FALSE(b.grab().isNull());
    EXPECT_TRUE(b.rect().contains(b.Area_Texto()));
    // A picture leaves the name the room below it.
    QPixmap dibujo(16, 16);
    dibujo.fill(Qt::red);
    b.setIcon(QIcon(dibujo));
    b.setIconSize(QSize(82, 30));
    // The room follows the icon size, 30 high, not the 16-pixel pixmap.
    EXPECT_GE(b.Area_Texto().top(), 30);
    EXPECT_FALSE(b.grab().isNull());
}
