/*
 * Draws a push button whose picture sits above a name that shrinks until it fits. Painting asks
 * Alto_Imagen for the picture's height, Area_Texto for the room left below it and Fuente_Que_Cabe
 * for the font. Measuring and drawing share kFlagsNombre, so the lines break alike in both.
 */
#include "pos/windows/boton_nombre.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kFlagsNombre = Qt::AlignCenter | Qt::TextWordWrap;

bool nombreCabe(const QString& texto, const QFont& fuente, const QSize& area)
{
    const QFontMetrics m(fuente);
    const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
    for (const QString& p : palabras)
        if (m.horizontalAdvance(p) > area.width())
            return false;
    const QRect r = m.boundingRect(QRect(QPoint(0, 0), area), kFlagsNombre, texto);
    return r.width() <= area.width() && r.height() <= area.height();
}

} // namespace

QFont BotonNombre::Fuente_Que_Cabe(const QString& texto, const QFont& base, const QSize& area)
{
    QFont f = base;
    // pointSizeF is -1 for a font set in pixels, so the search then starts at 9 points.
    double puntos = base.pointSizeF() > 0 ? base.pointSizeF() : 9;
    for (; puntos > 5; puntos -= 0.5) {
        f.setPointSizeF(puntos);
        if (nombreCabe(texto, f, area))
            return f;
    }
    // 5 points is returned without being measured, which is why Alto_Imagen tests the result again
    // with nombreCabe.
    f.setPointSizeF(5);
    return f;
}

QRect BotonNombre::contenido() const
{
    QStyleOptionButton o;
    initStyleOption(&o);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &o, this).adjusted(2, 2, -2, -2);
}

int BotonNombre::Alto_Imagen() const
{
    const QRect r = contenido();
    const int maximo = qBound(0, iconSize().height(), r.height());
    // The key joins the inputs of the search below, so repeated paints reuse the height until the
    // text, size, icon height or font changes.
    const QString clave = QStringLiteral("%1|%2x%3|%4|%5").arg(text()).arg(r.width()).arg(r.height()).arg(maximo).arg(font().toString());
    if (clave == m_claveImagen)
        return m_altoImagen;
    // From the icon's height down to a third of the button: the picture that leaves the name
    // its largest font; of equal fonts, the largest picture.
    int alto = maximo;
    if (!text().isEmpty()) {
        double mejor = -1;
        // With 90 pixels of room and an icon of 48, heights 48, 46 and so on down to 30 are tried;
        // the first leaves 90 - 48 - 2 = 40 for the name.
        for (int h = maximo; h >= qMin(maximo, r.height() / 3); h -= 2) {
            const QSize area(r.width(), r.height() - h - 2);
            if (area.height() <= 0)
                continue;
            const QFont f = Fuente_Que_Cabe(text(), font(), area);
            const double puntos = nombreCabe(text(), f, area) ? f.pointSizeF() : 0;
            if (puntos > mejor) {
                mejor = puntos;
                alto = h;
            }
            if (puntos >= font().pointSizeF())
                break;
        }
    }
    m_claveImagen = clave;
    m_altoImagen = alto;
    return alto;
}

QRect BotonNombre::Area_Texto() const
{
    QRect r = contenido();
    if (!icon().isNull()) {
        const int alto = Alto_Imagen();
        // The gap of 2 is the one Alto_Imagen subtracted; a different value here would upset its
        // choice of font.
        if (alto > 0)
            r.setTop(qMin(r.bottom(), r.top() + alto + 2));
    }
    return r;
}

void BotonNombre::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    const QString texto = o.text;
    // Text and icon are emptied so that the style draws just the button itself; both are painted
    // by hand below.
    o.text.clear();
    o.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, o);
    if (!icon().isNull() && Alto_Imagen() > 0) {
        const QRect caja = contenido();
        const QSize lado = QSize(iconSize().width(), Alto_Imagen()).boundedTo(caja.size());
        const QRect sitio(QPoint(caja.center().x() - lado.width() / 2, caja.top()), lado);
        icon().paint(&p, sitio, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (texto.isEmpty())
        return;
    const QRect area = Area_Texto();
    p.setFont(Fuente_Que_Cabe(texto, font(), area.size()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(area, kFlagsNombre, texto);
}
